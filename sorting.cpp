// The counted routines: compare() and the counters, the insertion sort with
// its pass trace, the listing and the order check. The sort's loop is
// insertionSortObserved() in observed_sort.h; the sort here runs it with an
// observer that does nothing or with the pass trace.
#include "sorting.h"

#include <iostream>

#include "observed_sort.h"

int compareCount = 0;
int swapCount = 0;

// The sort's loop counts its compares with the same function, inline from
// observed_sort.h.
int compare(int a, int b) { return insertion_sort_detail::countedCompare(a, b); }

void PassTrace::passEnds(const int* a, int N, int i) {
  std::cout << "\nafter pass #" << i << " (" << i << " sorted items at left)" << std::endl;
  printArr(a, N);
}

// The trace is chosen once per sort, not tested in every pass: without it the
// passes call nothing. `a` is restrict-qualified here too, since g++ drops
// the promise of insertionSortObserved()'s parameter when it inlines it into a
// caller that doesn't make it; with it, and the compare inlined from the header,
// both counts stay in registers for the whole untraced sort.
void insertionSortDescending(int* __restrict a, int N, bool debug) {
  if (debug) {
    PassTrace trace;
    insertionSortObserved(a, N, trace);
  } else {
    SortObserver none;
    insertionSortObserved(a, N, none);
  }
}

void printArr(const int arr[], int N) {
  for (int k = 0; k < N; ++k) {
    std::cout << arr[k] << ", ";
  }
  std::cout << std::endl;
}

bool isDescending(const int arr[], int N) {
  for (int k = 0; k + 1 < N; ++k) {
    if (arr[k] < arr[k + 1]) {
      return false;
    }
  }
  return true;
}
