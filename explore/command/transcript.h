// The parts of insertion-sort-explore's transcript that follow the results
// block, written to standard output: the input's figures (input_figures.h)
// and the order check, in the run's order.
#ifndef EXPLORE_TRANSCRIPT_H
#define EXPLORE_TRANSCRIPT_H

#include <vector>

#include "observed_sort.h"

// The inversions of an input of N values, counted by countInversions(), and
// the bounds, one "Label = value" line each.
void printInputFigures(int N, long long inversions, SortOrder order);

// Nothing when `sorted` is in the order; else an empty line and " *****
// ERROR: it looks like that array is not in descending order!" largest
// first, as the practice program says it (report.h), "... ascending
// order!" smallest first.
void printOrderCheck(const std::vector<int>& sorted, SortOrder order);

#endif  // EXPLORE_TRANSCRIPT_H
