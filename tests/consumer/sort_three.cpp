// Sorts 2, 1, 3 with the counted insertion sort and prints what it cost.
#include <insertion_sort/counts_since.h>
#include <insertion_sort/sorting.h>

#include <iostream>

int main() {
  int a[] = {2, 1, 3};
  const CountsSince counted;  // the counters only grow: measure from a mark
  insertionSortDescending(a, 3, false);
  printArr(a, 3);  // 3, 2, 1,
  std::cout << "compares " << counted.compares() << ", swaps " << counted.swaps()
            << '\n';  // compares 3, swaps 3
  return isDescending(a, 3) ? 0 : 1;
}
