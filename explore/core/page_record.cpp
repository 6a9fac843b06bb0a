#include "page_record.h"

#include <algorithm>

#include "input_figures.h"

PageRange pageRange(const std::vector<int>& values) {
  // One pass, from zero, without branches: minmax_element's pairs of
  // compares were most of the module's time outside the sort after reading.
  PageRange range;
  for (const int value : values) {
    range.lowest = std::min(range.lowest, value);
    range.highest = std::max(range.highest, value);
  }
  return range;
}

std::array<double, kRunFigures> runFigures(long long compares, long long swaps,
                                           const std::vector<int>& values) {
  const CostBounds bounds = costBounds(static_cast<int>(values.size()));
  const PageRange range = pageRange(values);
  return {static_cast<double>(compares),
          static_cast<double>(swaps),
          static_cast<double>(bounds.fewestCompares),
          static_cast<double>(bounds.mostCompares),
          static_cast<double>(bounds.fewestWrites),
          static_cast<double>(bounds.mostWrites),
          static_cast<double>(range.lowest),
          static_cast<double>(range.highest)};
}
