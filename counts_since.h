// What the counters have counted since a moment: the way every part of the
// explorer measures one sort, or one pass of it. The counters only grow and
// wrap modulo 2^32 past INT_MAX, so the differences are taken in unsigned
// arithmetic, which keeps them exact while what was counted in between stays
// below 2^32 (one sort of up to 65535 values always does).
#ifndef EXPLORE_COUNTS_SINCE_H
#define EXPLORE_COUNTS_SINCE_H

#include "sorting.h"

class CountsSince {
 public:
  // Marks the counters as they stand now.
  CountsSince()
      : compares0_(static_cast<unsigned>(compareCount)),
        swaps0_(static_cast<unsigned>(swapCount)) {}

  [[nodiscard]] long long compares() const {
    return static_cast<unsigned>(compareCount) - compares0_;
  }
  [[nodiscard]] long long swaps() const { return static_cast<unsigned>(swapCount) - swaps0_; }

 private:
  unsigned compares0_;
  unsigned swaps0_;
};

#endif  // EXPLORE_COUNTS_SINCE_H
