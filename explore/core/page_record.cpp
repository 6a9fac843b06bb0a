/*
 * Stretches a span of 0 to 0 over the values' extremes: {3, 7} gives 0 to 7.
 */
#include "page_record.h"

#include <algorithm>

PageRange pageRange(const std::vector<int>& values) {
  PageRange range;
  if (!values.empty()) {
    const auto ends = std::minmax_element(values.begin(), values.end());
    range.lowest = std::min(range.lowest, *ends.first);
    range.highest = std::max(range.highest, *ends.second);
  }
  return range;
}
