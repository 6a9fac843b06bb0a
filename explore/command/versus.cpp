#include "versus.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iostream>
#include <string_view>
#include <utility>

#include "generate.h"
#include "input_figures.h"
#include "quoting.h"
#include "sort_order.h"
#include "value_reader.h"

namespace {

struct NamedKind {
  const char* name;
  VersusKind kind;
};

// The kinds --versus names, in the order its help and messages list them.
constexpr std::array<NamedKind, 5> kKinds = {{
    {"in-order", VersusKind::inOrder},
    {"reversed", VersusKind::reversed},
    {"shuffled", VersusKind::shuffled},
    {"equal", VersusKind::equal},
    {"other-order", VersusKind::otherOrder},
}};

std::string kindNames() {
  std::string names;
  for (const NamedKind& named : kKinds) {
    names += (names.empty() ? "" : ", ") + std::string(named.name);
  }
  return names;
}

// Whether the text's first character that no separator is a letter: it was
// meant for a kind's name, not for values.
bool startsLikeAName(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" ,\t\n\r\v\f");
  if (first == std::string::npos) {
    return false;
  }
  const char c = text[first];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string plural(long long count, const char* one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

const char* versusKindName(VersusKind kind) {
  if (kind == VersusKind::values) {
    return "values";
  }
  const auto* const found = std::find_if(
      kKinds.begin(), kKinds.end(), [&](const NamedKind& named) { return named.kind == kind; });
  return found == kKinds.end() ? "" : found->name;
}

std::string parseVersus(const std::string& text, Versus& versus) {
  const auto* const found = std::find_if(
      kKinds.begin(), kKinds.end(), [&](const NamedKind& named) { return text == named.name; });
  if (found != kKinds.end()) {
    versus.kind = found->kind;
    return "";
  }
  const std::string named = inQuotes(text, kShownTokenLength) + " (--versus)";
  const std::string kinds = "the kinds are " + kindNames() + ", or give values such as 4,8,1";
  if (startsLikeAName(text)) {
    return named + " is not a kind; " + kinds;
  }
  ValueReading reading = readValues(std::string_view(text));
  if (reading.problem != ReadProblem::none) {
    return "--versus " + inQuotes(text, kShownTokenLength) + ": " + describeProblem(reading);
  }
  if (reading.values.empty()) {
    return named + " holds no values; " + kinds;
  }
  versus.kind = VersusKind::values;
  versus.values = std::move(reading.values);
  return "";
}

std::vector<int> versusValues(const Versus& versus, const std::vector<int>& values,
                              const std::vector<int>& sorted) {
  switch (versus.kind) {
    case VersusKind::inOrder:
      return arrangedValues(Arrangement::inOrder, values, sorted, 0);
    case VersusKind::reversed:
      return arrangedValues(Arrangement::reversed, values, sorted, 0);
    case VersusKind::shuffled:
      return arrangedValues(Arrangement::shuffled, values, sorted, versus.seed);
    case VersusKind::equal:
      return arrangedValues(Arrangement::equal, values, sorted, 0);
    case VersusKind::otherOrder:
      break;
    case VersusKind::values:
      return versus.values;
  }
  return values;
}

SortOrder versusOrder(const Versus& versus, SortOrder order) {
  return versus.kind == VersusKind::otherOrder ? otherOrder(order) : order;
}

std::string versusHeading(const Versus& versus, SortOrder order) {
  switch (versus.kind) {
    case VersusKind::inOrder:
      return std::string("in order, ") + orderWords(order);
    case VersusKind::reversed:
      return std::string("reversed, ") + orderWords(otherOrder(order));
    case VersusKind::shuffled:
      return "shuffled by --seed " + std::to_string(versus.seed);
    case VersusKind::equal:
      return "all equal, copies of the first value";
    case VersusKind::otherOrder:
      return std::string("the same values, sorted ") + orderWords(otherOrder(order));
    case VersusKind::values:
      break;
  }
  return "other values";
}

void nameRuns(const Versus& versus, SortOrder order, RunSummary& first, RunSummary& second) {
  first.label = "as given";
  first.called = "the values as given";
  switch (versus.kind) {
    case VersusKind::inOrder:
      second.label = "in order";
      break;
    case VersusKind::reversed:
      second.label = "reversed";
      break;
    case VersusKind::shuffled:
      second.label = "shuffled";
      break;
    case VersusKind::equal:
      second.label = "all equal";
      break;
    case VersusKind::otherOrder:
      first.label = orderWords(order);
      first.called = first.label;
      second.label = orderWords(otherOrder(order));
      break;
    case VersusKind::values:
      second.label = "other values";
      break;
  }
  second.called = second.label;
}

void printSideBySide(const RunSummary& first, const RunSummary& second) {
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
  std::size_t firstWidth = first.label.size();
  std::size_t secondWidth = second.label.size();
  for (const Row& row : rows) {
    labelWidth = std::max(labelWidth, std::string_view(row.label).size());
    firstWidth = std::max(firstWidth, std::to_string(row.first).size());
    secondWidth = std::max(secondWidth, std::to_string(row.second).size());
  }
  const auto cell = [](const std::string& text, std::size_t width) {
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

std::string versusSentence(const RunSummary& first, const RunSummary& second) {
  std::string sentence = second.called + ": " + plural(second.compares, "compare") + ", ";
  const std::string theFirst = std::to_string(first.compares) + " of " + first.called;
  if (first.compares > 0) {
    // The ratio in tenths, rounded half up, in whole numbers: 10 / 8 is 1.3.
    constexpr long long kTenths = 10;
    const long long tenths =
        (2 * kTenths * second.compares + first.compares) / (2 * first.compares);
    return sentence + std::to_string(tenths / kTenths) + "." + std::to_string(tenths % kTenths) +
           " times the " + theFirst;
  }
  return sentence + (second.compares == 0 ? "as many as the " : "against the ") + theFirst;
}
