#include "uncounted_sort.h"

#include "sort_loop_layout.h"

// The counted sort's code without compare() and the counters: the same loop,
// the same hint and the same layout flags, so that the gap between the two is
// what counting costs. Kept in a translation unit of its own, like the counted
// sort, so that neither is inlined into the loop that times it.
void insertionSortDescendingUncounted(int* __restrict a, int N) {
  for (int i = 1; i < N; ++i) {
    const int key = a[i];
    int* hole = a + i;
    while (NEARLY_ALWAYS(hole != a && key > hole[-1])) {
      *hole = hole[-1];
      --hole;
    }
    if (hole != a + i) {
      *hole = key;
    }
  }
}
