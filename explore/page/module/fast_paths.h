// The two paths of the page's module where its Sort spends its time, in a
// file of their own: the module is built for size (module.cmake), and these
// are built for speed. Neither is inlined into its caller, whose build for
// size would then apply to it.
#ifndef EXPLORE_PAGE_MODULE_FAST_PATHS_H
#define EXPLORE_PAGE_MODULE_FAST_PATHS_H

#include <string_view>
#include <vector>

#include "pass_record.h"
#include "value_reader.h"

// Sorts a[0..N-1] into the recorder's order as sortInOrder() does, telling
// `recorder`.
void recordedSort(int* a, int N, PassRecorder& recorder);

// The passes' held values, where each went down and what stopped it, into
// `held`, `down` and `stop`, each made as long as there are passes: the
// page's arrays.
void keepPasses(const std::vector<PassRecord>& passes, std::vector<int>& held,
                std::vector<int>& down, std::vector<int>& stop);

// readValues(text, limit): inlined into the module's callers, built for
// size, its loop would call out for every character.
ValueReading readValuesFast(std::string_view text, std::size_t limit);

#endif  // EXPLORE_PAGE_MODULE_FAST_PATHS_H
