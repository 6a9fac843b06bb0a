// A shared library of someone else's with the routines linked into it:
// sortThree() sorts 2, 1, 3 and prints what it cost, as sort_three.cpp does.
#include <insertion_sort/sorting.h>

#include <iostream>

int sortThree() {
  int a[] = {2, 1, 3};
  const int compares0 = compareCount;
  const int writes0 = swapCount;
  insertionSortDescending(a, 3, false);
  printArr(a, 3);
  std::cout << "compares " << compareCount - compares0 << ", writes " << swapCount - writes0
            << '\n';
  return isDescending(a, 3) ? 0 : 1;
}
