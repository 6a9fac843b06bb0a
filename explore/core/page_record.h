// The step-through page's (--html) limits and scale. What it replays is each
// pass's held, down and stop, as PassRecorder (pass_record.h) recorded them:
// from those and the array a pass began with, the page expands every step,
// and no value is ever compared again to do it.
#ifndef EXPLORE_PAGE_RECORD_H
#define EXPLORE_PAGE_RECORD_H

#include <array>
#include <vector>

#include "explore_limits.h"  // kMostPageValues, the most values the page plays

// The span of the page's bars, which always takes in zero.
struct PageRange {
  int lowest = 0;
  int highest = 0;
};
PageRange pageRange(const std::vector<int>& values);

// The figures the page shows of a sort of `values` that made `compares`
// compares and `swaps` writes, in the order the page's module hands them
// over: those two, the fewest and most compares and writes of as many
// values (costBounds(), input_figures.h), and the bars' range.
constexpr int kRunFigures = 8;
std::array<double, kRunFigures> runFigures(long long compares, long long swaps,
                                           const std::vector<int>& values);

#endif  // EXPLORE_PAGE_RECORD_H
