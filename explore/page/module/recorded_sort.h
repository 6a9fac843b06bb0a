// The page's counted sort with its recorder watching, in a file of its own:
// the module is built for size (module.cmake), and this one loop, where the
// page's Sort spends its time, is built for speed.
#ifndef EXPLORE_PAGE_MODULE_RECORDED_SORT_H
#define EXPLORE_PAGE_MODULE_RECORDED_SORT_H

#include "observed_sort.h"
#include "pass_record.h"
#include "sort_order.h"

// Sorts a[0..N-1] into the recorder's order as sortInOrder() does, telling
// `recorder`.
void recordedSort(int* a, int N, PassRecorder& recorder);

#endif  // EXPLORE_PAGE_MODULE_RECORDED_SORT_H
