#include "page_record.h"

#include <algorithm>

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
