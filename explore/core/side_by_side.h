// Two runs side by side: a second run beside the first, of the same values
// arranged otherwise (the arrangements of generate.h), the same values sorted
// the other way, or other values; how each run is named, and the sentence
// that sets the two against each other. Pure, so that --versus and the
// page's module (the panel's "Beside it") share one reader, one set of
// names and one sentence. Header only, as sort_order.h: the module compiles
// it as it is.
#ifndef EXPLORE_SIDE_BY_SIDE_H
#define EXPLORE_SIDE_BY_SIDE_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generate.h"
#include "observed_sort.h"
#include "quoting.h"
#include "sort_order.h"
#include "value_reader.h"

enum class VersusKind { inOrder, reversed, shuffled, equal, otherOrder, values };

struct Versus {
  VersusKind kind = VersusKind::inOrder;
  std::vector<int> values;  // with VersusKind::values, the values given
  std::uint32_t seed = 0;   // with VersusKind::shuffled, the seed of the shuffle
};

// One run as the table of both shows it.
struct RunSummary {
  std::string label;   // its column's heading: "as given", "reversed", ...
  std::string called;  // how the sentence names it: "the values as given", ...
  int N = 0;
  long long compares = 0;
  long long swaps = 0;
  long long inversions = 0;
};

namespace versus_detail {

struct NamedKind {
  const char* name;
  VersusKind kind;
};

// The kinds --versus names, in the order its help and messages list them;
// "values" last, named by no argument.
inline constexpr std::array<NamedKind, 6> kKinds = {{
    {"in-order", VersusKind::inOrder},
    {"reversed", VersusKind::reversed},
    {"shuffled", VersusKind::shuffled},
    {"equal", VersusKind::equal},
    {"other-order", VersusKind::otherOrder},
    {"values", VersusKind::values},
}};
inline constexpr std::size_t kNamedKinds = kKinds.size() - 1;

}  // namespace versus_detail

// "in-order", "reversed", "shuffled", "equal", "other-order", as --versus
// and the page's address name them, and "values" for a list of values: as
// the page's data has them.
inline const char* versusKindName(VersusKind kind) {
  const auto* const found =
      std::find_if(versus_detail::kKinds.begin(), versus_detail::kKinds.end(),
                   [&](const versus_detail::NamedKind& named) { return named.kind == kind; });
  return found == versus_detail::kKinds.end() ? "" : found->name;
}

// The kinds by number from 0, in the order --versus's help and messages list
// them, "values" last; null past it.
inline const char* versusKindNameAt(int k) {
  return k >= 0 && static_cast<std::size_t>(k) < versus_detail::kKinds.size()
             ? versus_detail::kKinds[static_cast<std::size_t>(k)].name
             : nullptr;
}

// The kind `name` names (not "values"); false if it names none.
inline bool parseVersusKind(const std::string& name, VersusKind& kind) {
  const auto* const end = versus_detail::kKinds.begin() + versus_detail::kNamedKinds;
  const auto* const found =
      std::find_if(versus_detail::kKinds.begin(), end,
                   [&](const versus_detail::NamedKind& named) { return name == named.name; });
  if (found == end) {
    return false;
  }
  kind = found->kind;
  return true;
}

// What separates values, as the value reader reads them.
inline constexpr const char* kValueSeparators = " ,\t\n\r\v\f";

// Whether the text's first character that is no separator is a letter: it
// was meant for a kind's name, not for values.
inline bool startsLikeAKindName(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kValueSeparators);
  if (first == std::string::npos) {
    return false;
  }
  const char c = text[first];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether the text is one number and nothing else, not even a separator,
// which `value` is set to: as the argument of a kind, far likelier the first
// of the values with the kind left out (--versus 5 3 1) than a list of one,
// which "5," says.
inline bool isLoneNumber(const std::string& text, int& value) {
  if (text.find_first_of(kValueSeparators) != std::string::npos) {
    return false;
  }
  const ValueReading reading = readValues(std::string_view(text));
  if (reading.problem != ReadProblem::none || reading.values.size() != 1) {
    return false;
  }
  value = reading.values.front();
  return true;
}

// "the kinds are in-order, ..., or give values such as 4,8,1", for messages.
inline std::string versusKindsHint() {
  std::string names;
  for (std::size_t k = 0; k < versus_detail::kNamedKinds; ++k) {
    names += (names.empty() ? "" : ", ") + std::string(versus_detail::kKinds[k].name);
  }
  return "the kinds are " + names + ", or give values such as 4,8,1";
}

// Reads --versus's argument: the name of a kind, or values, read as the
// value reader reads them ("4,8,1"); a lone number is refused (see
// isLoneNumber()). "" or the problem in the words of an error line.
inline std::string parseVersus(const std::string& text, Versus& versus) {
  if (parseVersusKind(text, versus.kind)) {
    return "";
  }
  const std::string named = inQuotes(text, kShownTokenLength) + " (--versus)";
  if (startsLikeAKindName(text)) {
    return named + " is not a kind; " + versusKindsHint();
  }
  int lone = 0;
  if (isLoneNumber(text, lone)) {
    const std::string number = std::to_string(lone);
    return named + " is a number, not a kind: write '--versus " + number + ",' for the one value " +
           number + ", or a kind and then the values, as in '--versus reversed " + number + " ...'";
  }
  ValueReading reading = readValues(std::string_view(text));
  if (reading.problem != ReadProblem::none) {
    return "--versus " + inQuotes(text, kShownTokenLength) + ": " + describeProblem(reading);
  }
  if (reading.values.empty()) {
    return named + " holds no values; " + versusKindsHint();
  }
  versus.kind = VersusKind::values;
  versus.values = std::move(reading.values);
  return "";
}

// What the second run sorts, from the first run's values as given and as
// the sort left them: in order, the same sorted in the first run's order;
// reversed, the other way round; shuffled, by the seed; equal, copies of the
// first value; other order, the same values; or the values given.
inline std::vector<int> versusValues(const Versus& versus, const std::vector<int>& values,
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

// The order the second run sorts into: the first run's, but for other-order.
inline SortOrder versusOrder(VersusKind kind, SortOrder order) {
  return kind == VersusKind::otherOrder ? otherOrder(order) : order;
}

// How the table heads and the sentence names each run: the first "as given"
// ("the values as given"), the second by its kind ("reversed"); with
// other-order, each by its order ("largest first", "smallest first").
inline void nameRuns(VersusKind kind, SortOrder order, RunSummary& first, RunSummary& second) {
  first.label = "as given";
  first.called = "the values as given";
  switch (kind) {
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

// The second run's compares set against the first's: "reversed: 66
// compares, 6.0 times the 11 of the values as given", the ratio to one
// decimal, rounded half up; where the first made none, "..., against the 0
// of ..." or, none either, "..., as many as the 0 of ...".
inline std::string versusSentence(const RunSummary& first, const RunSummary& second) {
  std::string sentence = second.called + ": " + countOf(second.compares, "compare") + ", ";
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

#endif  // EXPLORE_SIDE_BY_SIDE_H
