// The middle of a set of timings or ratios: what the paired-round tools
// report, since it shrugs off the rounds another process disturbed.
#ifndef BENCH_MEDIAN_H
#define BENCH_MEDIAN_H

#include <algorithm>
#include <cstddef>
#include <vector>

// The median of `values` (the mean of the two middle ones for an even count).
// `values` must not be empty.
inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

#endif  // BENCH_MEDIAN_H
