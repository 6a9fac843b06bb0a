// Reading and writing the text of a transcript: the listing lines the
// programs print, and what the pass trace and the inversions line must say,
// from the input alone.
#ifndef TRANSCRIPT_TEXT_H
#define TRANSCRIPT_TEXT_H

#include <algorithm>
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "observed_sort.h"

// A listing line as the programs print it: "7, 3, 12, " and the line end.
inline std::string listing(const std::vector<int>& values) {
  std::string line;
  for (const int value : values) {
    line += std::to_string(value) + ", ";
  }
  return line + "\n";
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    result.push_back(line);
  }
  return result;
}

// The values of a listing line such as "7, 3, 12, "; empty if it is not one.
inline std::vector<int> parseListing(const std::string& line) {
  std::vector<int> values;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t comma = line.find(", ", pos);
    if (comma == std::string::npos || comma == pos) {
      return {};
    }
    values.push_back(std::stoi(line.substr(pos, comma - pos)));
    pos = comma + 2;
  }
  return values;
}

// Whether `earlier`, standing ahead of `later`, is out of the order: smaller
// ahead of greater largest first, greater ahead of smaller smallest first.
inline bool outOfOrder(int earlier, int later, SortOrder order) {
  return order == SortOrder::largestFirst ? earlier < later : earlier > later;
}

// `values` stably sorted in the order, by the standard library.
inline void stableSortInOrder(std::vector<int>::iterator begin, std::vector<int>::iterator end,
                              SortOrder order) {
  if (order == SortOrder::largestFirst) {
    std::stable_sort(begin, end, std::greater<>());
  } else {
    std::stable_sort(begin, end, std::less<>());
  }
}

// The array after each pass, from the input alone: pass i leaves the first
// i + 1 values in stable order (non-increasing largest first, non-decreasing
// smallest first) and the rest untouched.
inline std::vector<std::vector<int>> arraysAfterPasses(const std::vector<int>& input,
                                                       SortOrder order = SortOrder::largestFirst) {
  std::vector<std::vector<int>> arrays;
  for (std::size_t i = 1; i < input.size(); ++i) {
    std::vector<int> after = input;
    stableSortInOrder(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(i) + 1, order);
    arrays.push_back(after);
  }
  return arrays;
}

// The inversions counted pair by pair, with nothing clever to get wrong: the
// pairs i < j with values[i] < values[j] largest first, values[i] >
// values[j] smallest first.
inline long long slowInversions(const std::vector<int>& values,
                                SortOrder order = SortOrder::largestFirst) {
  long long inversions = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = i + 1; j < values.size(); ++j) {
      inversions += outOfOrder(values[i], values[j], order) ? 1 : 0;
    }
  }
  return inversions;
}

#endif  // TRANSCRIPT_TEXT_H
