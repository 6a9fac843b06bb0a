// The counted insertion sort's moves without the counting: the yardstick for
// what counting costs.
#ifndef UNCOUNTED_SORT_H
#define UNCOUNTED_SORT_H

// Sorts a[0..N-1] into non-increasing order, shifting and placing exactly as
// insertionSortDescending() does, but with a plain comparison and no counters.
void insertionSortDescendingUncounted(int a[], int N);

#endif  // UNCOUNTED_SORT_H
