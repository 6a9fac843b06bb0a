// What the counted insertion sort must report for an input, derived from the
// input alone rather than by sorting it.
//
// Pass i holds a[i] and moves it left past every earlier value that is
// strictly smaller, largest first, or strictly greater, smallest first (the
// earlier values are a permutation of the input's first i, so the count can
// be read off the input). It compares once per value passed, plus once
// against the neighbour that stops it unless it reaches the front; it writes
// once per value passed, plus once to put it down if it moved at all.
#ifndef COUNT_ORACLE_H
#define COUNT_ORACLE_H

#include <cstddef>
#include <ostream>
#include <vector>

#include "observed_sort.h"
#include "transcript_text.h"

struct Counts {
  long long compares = 0;
  long long writes = 0;
};

inline bool operator==(const Counts& x, const Counts& y) {
  return x.compares == y.compares && x.writes == y.writes;
}

inline std::ostream& operator<<(std::ostream& out, const Counts& counts) {
  return out << counts.compares << " compares and " << counts.writes << " writes";
}

inline Counts expectedCounts(const std::vector<int>& input,
                             SortOrder order = SortOrder::largestFirst) {
  Counts counts;
  for (std::size_t i = 1; i < input.size(); ++i) {
    long long passed = 0;
    for (std::size_t k = 0; k < i; ++k) {
      if (outOfOrder(input[k], input[i], order)) {
        ++passed;
      }
    }
    const bool reachesFront = passed == static_cast<long long>(i);
    counts.compares += passed + (reachesFront ? 0 : 1);
    counts.writes += passed > 0 ? passed + 1 : 0;
  }
  return counts;
}

// What pass `pass` alone must count: the counts for the first pass + 1 values
// less those for the first pass values.
inline Counts passCounts(const std::vector<int>& input, std::size_t pass,
                         SortOrder order = SortOrder::largestFirst) {
  const auto begin = input.begin();
  const Counts before =
      expectedCounts(std::vector<int>(begin, begin + static_cast<std::ptrdiff_t>(pass)), order);
  const Counts upTo =
      expectedCounts(std::vector<int>(begin, begin + static_cast<std::ptrdiff_t>(pass) + 1), order);
  return {upTo.compares - before.compares, upTo.writes - before.writes};
}

#endif  // COUNT_ORACLE_H
