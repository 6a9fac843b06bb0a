#include "uncounted_sort.h"

// Kept in a translation unit of its own, like the counted sort, so that
// neither is inlined into the loop that times it.
void insertionSortDescendingUncounted(int a[], int N) {
  for (int i = 1; i < N; ++i) {
    const int key = a[i];
    int j = i;
    while (j > 0 && key > a[j - 1]) {
      a[j] = a[j - 1];
      --j;
    }
    if (j != i) {
      a[j] = key;
    }
  }
}
