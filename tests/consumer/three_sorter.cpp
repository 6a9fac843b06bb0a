// A shared library of someone else's with the routines linked into it:
// sortThree() sorts 2, 1, 3 and prints what it cost, as sort_three.cpp does.
#include <insertion_sort/counts_since.h>
#include <insertion_sort/sorting.h>

#include <iostream>

int sortThree() {
  int a[] = {2, 1, 3};
  const CountsSince counted;
  insertionSortDescending(a, 3, false);
  printArr(a, 3);
  std::cout << "compares " << counted.compares() << ", swaps " << counted.swaps() << '\n';
  return isDescending(a, 3) ? 0 : 1;
}
