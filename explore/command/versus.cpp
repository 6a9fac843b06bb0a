/*
 * Words the second run's heading and lays out both runs' figures as a table. The table is made in
 * two passes over the same rows: the first finds the width of each column, the second pads every
 * cell to it. Bounds are worked out from each run's own N, as the two sizes can differ.
 */
#include "versus.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <string_view>

#include "input_figures.h"
#include "sort_order.h"

std::string versusHeading(const Versus& versus, SortOrder order) {
  switch (versus.kind) {
    case VersusKind::inOrder:
      return std::string("in order, ") + orderWords(order);
    case VersusKind::reversed:
      // Names the order the values now stand in, not the run's: a largest first run gets
      // "reversed, smallest first".
      return std::string("reversed, ") + orderWords(otherOrder(order));
    case VersusKind::shuffled:
      return "shuffled by --seed " + std::to_string(versus.seed);
    case VersusKind::equal:
      return "all equal, copies of the first value";
    case VersusKind::otherOrder:
      return std::string("the same values, sorted ") + orderWords(otherOrder(order));
    // Leaves the switch for the return below it. With no default, a compiler can warn when a new
    // kind is not handled.
    case VersusKind::values:
      break;
  }
  return "other values";
}

void printSideBySide(const RunSummary& first, const RunSummary& second) {
  // One wide type for counts and sizes lets a single loop measure and print them all.
  struct Row {
    const char* label;
    long long first;
    long long second;
  };
  const CostBounds firstBounds = costBounds(first.N);
  const CostBounds secondBounds = costBounds(second.N);
  const Row rows[] = {
      {"Number of elements (N)", first.N, second.N},
      {"Number of compares", first.compares, second.compares},
      {"Number of swaps", first.swaps, second.swaps},
      {"Inversions", first.inversions, second.inversions},
      {kFewestComparesLabel, firstBounds.fewestCompares, secondBounds.fewestCompares},
      {kMostComparesLabel, firstBounds.mostCompares, secondBounds.mostCompares},
      {kFewestSwapsLabel, firstBounds.fewestWrites, secondBounds.fewestWrites},
      {kMostSwapsLabel, firstBounds.mostWrites, secondBounds.mostWrites},
  };
  std::size_t labelWidth = 0;
  // Each number column starts as wide as its heading, so a long run name above short numbers still
  // fits.
  std::size_t firstWidth = first.label.size();
  std::size_t secondWidth = second.label.size();
  for (const Row& row : rows) {
    labelWidth = std::max(labelWidth, std::string_view(row.label).size());
    firstWidth = std::max(firstWidth, std::to_string(row.first).size());
    secondWidth = std::max(secondWidth, std::to_string(row.second).size());
  }
  const auto cell = [](const std::string& text, std::size_t width) {
    // The subtraction is unsigned: a text wider than its column would wrap to a huge count, so
    // whatever is printed here must have been measured above. "42" in a column of 5 becomes two
    // spaces of gap, three of padding, then the number.
    return "  " + std::string(width - text.size(), ' ') + text;
  };
  std::cout << "\nBoth runs:\n"
            << std::string(labelWidth, ' ') << cell(first.label, firstWidth)
            << cell(second.label, secondWidth) << '\n';
  for (const Row& row : rows) {
    const std::string label = row.label;
    std::cout << label << std::string(labelWidth - label.size(), ' ')
              << cell(std::to_string(row.first), firstWidth)
              << cell(std::to_string(row.second), secondWidth) << '\n';
  }
  std::cout.flush();
}
