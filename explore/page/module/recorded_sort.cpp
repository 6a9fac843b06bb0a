#include "recorded_sort.h"

#include "sort_order.h"

// Not inlined: inlined into its caller, the loop would be built as the
// caller is, for size.
__attribute__((noinline)) void recordedSort(SortOrder order, int* a, int N,
                                            PassRecorder& recorder) {
  sortInOrder(order, a, N, recorder);
}
