// The step-through page's (--html) limits and scale. What it replays is each
// pass's held, down and stop, as PassRecorder (pass_record.h) recorded them:
// from those and the array a pass began with, the page expands every step,
// and no value is ever compared again to do it.
#ifndef EXPLORE_PAGE_RECORD_H
#define EXPLORE_PAGE_RECORD_H

#include <vector>

// The most values the page plays, as --html writes it or as typed into it:
// the narration of n values is about n^2/2 steps, half a million at 1000.
constexpr int kMostPageValues = 1000;

// The span of the page's bars, which always takes in zero.
struct PageRange {
  int lowest = 0;
  int highest = 0;
};
PageRange pageRange(const std::vector<int>& values);

#endif  // EXPLORE_PAGE_RECORD_H
