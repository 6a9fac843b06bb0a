// A sort that gets the order wrong, for the test of the program's order check
// only. Linked with --wrap=_Z23insertionSortDescendingPiib (see
// CMakeLists.txt), the program's call of insertionSortDescending() lands in
// reversingSort(), which runs the real sort, counting as usual, and then
// reverses its result: any array with two different values is left out of
// order.
#include <algorithm>

// The names the linker's --wrap gives the wrapped call and the real routine:
// its prefixes on the mangled name of insertionSortDescending(int*, int, bool).
void reversingSort(int a[], int N, bool debug) asm("__wrap__Z23insertionSortDescendingPiib");
void realSort(int a[], int N, bool debug) asm("__real__Z23insertionSortDescendingPiib");

void reversingSort(int a[], int N, bool debug) {
  realSort(a, N, debug);
  std::reverse(a, a + std::max(N, 0));
}
