// What the counters of sorting.h have counted since a moment: the way to
// measure one sort, or one pass of it.
//
//   const CountsSince counted;  // marks the counters as they stand
//   insertionSortDescending(a, N, false);
//   counted.compares();         // the compares made since, and
//   counted.swaps();            // the writes
//
// The counters only grow and wrap modulo 2^32 past INT_MAX, so subtracting
// them as int is undefined once they have wrapped. The differences here are
// taken in unsigned arithmetic, which keeps them exact while what was counted
// in between stays below 2^32 (one sort of up to 65535 values always does).
// Like the counters, for one thread only.
#ifndef INSERTION_SORT_COUNTS_SINCE_H
#define INSERTION_SORT_COUNTS_SINCE_H

#include "sorting.h"

class CountsSince {
 public:
  // Marks the counters as they stand now.
  CountsSince()
      : compares0_(static_cast<unsigned>(compareCount)),
        swaps0_(static_cast<unsigned>(swapCount)) {}

  // What compareCount and swapCount have counted since the mark, 0 to 2^32 - 1.
  [[nodiscard]] long long compares() const {
    return static_cast<unsigned>(compareCount) - compares0_;
  }
  [[nodiscard]] long long swaps() const { return static_cast<unsigned>(swapCount) - swaps0_; }

 private:
  unsigned compares0_;
  unsigned swaps0_;
};

#endif  // INSERTION_SORT_COUNTS_SINCE_H
