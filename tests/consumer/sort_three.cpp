// Sorts 2, 1, 3 with the counted insertion sort and prints what it cost.
#include <insertion_sort/sorting.h>

#include <iostream>

int main() {
  int a[] = {2, 1, 3};
  const int compares0 = compareCount;  // the counters only grow: measure by difference
  const int writes0 = swapCount;
  insertionSortDescending(a, 3, false);
  printArr(a, 3);  // 3, 2, 1,
  std::cout << "compares " << compareCount - compares0 << ", writes " << swapCount - writes0
            << '\n';  // compares 3, writes 3
  return isDescending(a, 3) ? 0 : 1;
}
