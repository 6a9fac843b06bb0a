// The step-through page's WebAssembly module: the program's own reader,
// generator, counted sort and pass recorder, compiled a second time for the
// browser (explore/page/module/CMakeLists.txt). What the page types or
// chooses comes in as text; what it plays goes out as plain numbers and
// text, read by sort_module.js, which builds from them the same data the
// program puts into the page it writes (page.cpp). Nothing here knows of
// files, terminals or options.
//
// Its functions work on one input at a time, held here: fill the texts with
// text_buffer(), call sort_values() or generate(), then read what they left.
// beside() sorts a second input beside that one (side_by_side.h), which is
// then what they read, until the next sort.
// The numbers that name the texts and the figures are the module's own:
// text_name() and figure_name() say which is which. Each sort takes the order
// as its last argument: 0 largest first, 1 smallest first (order_name()).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "counts_since.h"
#include "explore_limits.h"
#include "fast_paths.h"
#include "generate.h"
#include "observed_sort.h"
#include "page_record.h"
#include "pass_record.h"
#include "quoting.h"
#include "side_by_side.h"
#include "sort_order.h"
#include "step_words.h"
#include "value_reader.h"

#define EXPORTED(name) extern "C" __attribute__((export_name(#name)))

namespace {

// The texts the page fills in: the values typed, the size, the shape's name
// and the seed to generate by, and what goes beside them; named in this
// order by kTextNames.
enum Text : int { kValuesText, kSizeText, kShapeText, kSeedText, kBesideText, kTexts };
constexpr const char* kTextNames[kTexts] = {"values", "size", "shape", "seed", "beside"};
std::string texts[kTexts];

// The figures read with figure(), in this order; named by kFigureNames.
enum Figure : int {
  kCompares,
  kSwaps,
  kFewestCompares,
  kMostCompares,
  kFewestSwaps,
  kMostSwaps,
  kLowest,
  kHighest,
  kSeed,
  kFigures
};
// The first kRunFigures are runFigures()' (page_record.h), the seed after them.
static_assert(kSeed == kRunFigures, "the seed follows the run's figures");
constexpr const char* kFigureNames[kFigures] = {"compares",     "swaps",       "fewestCompares",
                                                "mostCompares", "fewestSwaps", "mostSwaps",
                                                "lowest",       "highest",     "seed"};

struct Played {
  SortOrder order = SortOrder::largestFirst;
  std::vector<int> values;  // as given, before the sort
  std::vector<int> sorted;  // as the sort left them, in `order`
  std::vector<int> held;
  std::vector<int> down;
  std::vector<int> stop;  // PassRecord::kReachedFront where the value reached the front
  double figures[kFigures] = {};

  // The two runs trade places, each array handing over its storage.
  void swap(Played& other) noexcept {
    std::swap(order, other.order);
    values.swap(other.values);
    sorted.swap(other.sorted);
    held.swap(other.held);
    down.swap(other.down);
    stop.swap(other.stop);
    std::swap(figures, other.figures);
  }
};
Played played;
Played besidePlayed;            // the run beside(), beside `played`
const Played* shown = &played;  // what the exports below read
std::string besideTexts[3];     // the runs' names and the sentence (beside_text)
VersusKind besideKind = VersusKind::inOrder;
std::string message;
int problemText = -1;  // the text the message is about, -1 for none

// Says what was wrong, about text `text` (-1 for none): 1, as every function
// here returns when it played nothing.
int refuse(std::string why, int text) {
  message = std::move(why);
  problemText = text;
  return 1;
}

constexpr int kOrders = sizeof(kSortOrders) / sizeof(kSortOrders[0]);

// The order numbered `code` (0 largest first, 1 smallest first); false, with
// the message, for any other number.
bool orderOf(int code, SortOrder& order) {
  if (code < 0 || code >= kOrders) {
    refuse("no such order", -1);
    return false;
  }
  order = kSortOrders[code];
  return true;
}

// A run played before, whose arrays the next play() fills again in place:
// for as many values as that run had, it allocates and clears none of them.
Played spare;

// Sorts `values` into the order with the page's recorder and keeps what the
// page plays in `into`, which the exports then read; false, with the
// message, if the passes do not add up.
bool play(std::vector<int> values, std::uint32_t seed, SortOrder order, Played& into = played) {
  Played& next = spare;
  next.order = order;
  next.values = values;
  PassRecorder recorder(order);
  const CountsSince counted;
  recordedSort(values.data(), static_cast<int>(values.size()), recorder);
  if (!recorder.problem().empty()) {
    refuse("the steps do not add up: " + recorder.problem(), -1);
    return false;
  }
  keepPasses(recorder.passes(), next.held, next.down, next.stop);
  const std::array<double, kRunFigures> figures =
      runFigures(counted.compares(), counted.swaps(), next.values);
  std::copy(figures.begin(), figures.end(), next.figures);
  next.figures[kSeed] = static_cast<double>(seed);
  next.sorted = std::move(values);
  into.swap(next);
  shown = &into;
  return true;
}

// The field's text as a whole number in [least, most], the message if not.
bool fieldNumber(Text text, const char* field, long long least, long long most, const char* mostWhy,
                 long long& number) {
  const IntegerParse parse = parseInteger(texts[text], least, most);
  const std::string named = "'" + shownToken(texts[text]) + "' (" + field + ")";
  switch (parse.problem) {
    case IntegerProblem::none:
      number = parse.value;
      return true;
    case IntegerProblem::notAnInteger:
      refuse(named + " is not an integer", text);
      break;
    case IntegerProblem::below:
    case IntegerProblem::above:
      refuse(
          named + " is outside " + std::to_string(least) + " to " + std::to_string(most) + mostWhy,
          text);
      break;
  }
  return false;
}

// The text `text` read as the page's values, as the program reads them;
// false, with the message about that text, if they are wrong or none.
bool readPageValues(Text text, std::vector<int>& values) {
  ValueReading reading = readValuesFast(texts[text], static_cast<std::size_t>(kMostPageValues));
  if (reading.problem != ReadProblem::none) {
    refuse(describeProblem(reading, "the page plays"), text);
    return false;
  }
  if (reading.values.empty()) {
    refuse("no values to sort: type some, separated by spaces or commas", text);
    return false;
  }
  values = std::move(reading.values);
  return true;
}

// The seed text into `seed`, judged as --seed is, when `seedGiven` is not 0
// (with it 0, `seed` stays as it was); false, with the message, if wrong.
bool readSeed(int seedGiven, long long& seed) {
  return seedGiven == 0 || fieldNumber(kSeedText, "Seed", 0, kMostSeed, "", seed);
}

// The arrangements arrange() makes, by their numbers in Arrangement
// (generate.h), named as the address names the same arrangements.
constexpr const char* kArrangementNames[] = {"in-order", "reversed", "equal", "shuffled"};
constexpr int kArrangements = sizeof(kArrangementNames) / sizeof(kArrangementNames[0]);
static_assert(static_cast<int>(Arrangement::shuffled) == kArrangements - 1,
              "one name for each arrangement");

}  // namespace

// Room for `bytes` bytes of the text `which` (see text_name); where the
// page writes them. Null for a number that names no text.
EXPORTED(text_buffer) char* textBuffer(int which, unsigned bytes) {
  if (which < 0 || which >= kTexts) {
    return nullptr;
  }
  // The page writes every byte: what is there already need not be cleared.
  texts[which].resize(bytes);
  return texts[which].data();
}

// Every function below that plays returns 0 when it did, and 1 when it
// did not, with message() saying why, problem_text() which text was wrong,
// and the values played before left as they were.

// Reads the values text and sorts it into the order.
EXPORTED(sort_values) int sortValues(int orderCode) {
  SortOrder order = SortOrder::largestFirst;
  if (!orderOf(orderCode, order)) {
    return 1;
  }
  std::vector<int> read;
  if (!readPageValues(kValuesText, read)) {
    return 1;
  }
  return play(std::move(read), 0, order) ? 0 : 1;
}

// Generates the values --size, --shape and --seed give from the size, shape
// and seed texts, judged as the program judges those options, in the same
// order, and sorts them into the order. `seedGiven` 0 is a run without
// --seed, where the page draws with seed 0 (it has no clock to take one
// from, and a link that names no seed always opened so); a seed given is
// judged whether or not the shape draws, as --seed is.
EXPORTED(generate) int generate(int seedGiven, int orderCode) {
  SortOrder order = SortOrder::largestFirst;
  if (!orderOf(orderCode, order)) {
    return 1;
  }
  long long size = 0;
  long long seed = 0;
  if (!fieldNumber(kSizeText, "Size", 1, kMostPageValues, ", the most values the page plays",
                   size)) {
    return 1;
  }
  Shape shape = Shape::random;
  if (!parseShape(texts[kShapeText], shape)) {
    return refuse(inQuotes(texts[kShapeText], kShownTokenLength) +
                      " (Shape) is not a shape; the shapes are " + shapeNames(),
                  kShapeText);
  }
  if (!readSeed(seedGiven, seed)) {
    return 1;
  }
  const auto drawn = static_cast<std::uint32_t>(seed);
  // The seed figure is the one drawn with: none for a shape that draws nothing.
  return play(generateValues(static_cast<int>(size), shape, drawn),
              shapeUsesSeed(shape) ? drawn : 0, order)
             ? 0
             : 1;
}

// New values made from those played last, and sorted into the order, by
// arrangement `kind` (see arrangement_name and arrangedValues()): in order
// (the fewest compares), reversed (the most), all equal, or shuffled by the
// seed, each relative to the order. Refused when nothing was played yet,
// and for a number that names no arrangement or no order.
EXPORTED(arrange) int arrange(int kind, unsigned seed, int orderCode) {
  SortOrder order = SortOrder::largestFirst;
  if (!orderOf(orderCode, order)) {
    return 1;
  }
  if (kind < 0 || kind >= kArrangements) {
    return refuse("arrangement " + std::to_string(kind) + " is not one of 0 to " +
                      std::to_string(kArrangements - 1),
                  -1);
  }
  if (played.values.empty()) {
    return refuse("no values to arrange yet", -1);
  }
  // Sorted the other way, the same values stand in the reverse order.
  std::vector<int> sorted = played.sorted;
  if (played.order != order) {
    std::reverse(sorted.begin(), sorted.end());
  }
  return play(arrangedValues(static_cast<Arrangement>(kind), played.values, sorted, seed), 0, order)
             ? 0
             : 1;
}

// The second run beside the values played by sort_values(), generate() or
// arrange(), of kind `kind` (see versus_kind_name; the values kind reads the
// beside text as the values text is read); kind -1 reads the beside text as
// --versus does: a kind's name, or values. A shuffle is by the seed text,
// judged as generate() judges it, or with `seedGiven` 0 by seed 0. Its
// names and sentence are in beside_text(), its kind in beside_kind(); the
// values played stay, for arrange() and the next beside().
EXPORTED(beside) int beside(int kind, int seedGiven) {
  constexpr int kValuesKind = static_cast<int>(VersusKind::values);
  if (kind < -1 || kind > kValuesKind) {
    return refuse(
        "kind " + std::to_string(kind) + " is not one of -1 to " + std::to_string(kValuesKind), -1);
  }
  if (played.values.empty()) {
    return refuse("no values to set beside yet", -1);
  }
  Versus versus;
  const std::string& text = texts[kBesideText];
  if (kind >= 0) {
    versus.kind = static_cast<VersusKind>(kind);
  } else if (!parseVersusKind(text, versus.kind)) {
    if (startsLikeAKindName(text)) {
      return refuse(
          inQuotes(text, kShownTokenLength) + " (Beside it) is not a kind; " + versusKindsHint(),
          kBesideText);
    }
    // As --versus: a lone number is a kind left out far likelier than one value.
    int lone = 0;
    if (isLoneNumber(text, lone)) {
      const std::string number = std::to_string(lone);
      return refuse(inQuotes(text, kShownTokenLength) +
                        " (Beside it) is a number, not a kind: write '" + number +
                        ",' for the one value " + number,
                    kBesideText);
    }
    versus.kind = VersusKind::values;
  }
  if (versus.kind == VersusKind::values && !readPageValues(kBesideText, versus.values)) {
    return 1;
  }
  long long seed = 0;
  if (versus.kind == VersusKind::shuffled && !readSeed(seedGiven, seed)) {
    return 1;
  }
  versus.seed = static_cast<std::uint32_t>(seed);
  if (!play(versusValues(versus, played.values, played.sorted), versus.seed,
            versusOrder(versus.kind, played.order), besidePlayed)) {
    shown = &played;
    return 1;
  }
  RunSummary first;
  RunSummary second;
  nameRuns(versus.kind, played.order, first, second);
  first.compares = static_cast<long long>(played.figures[kCompares]);
  second.compares = static_cast<long long>(besidePlayed.figures[kCompares]);
  besideTexts[0] = first.label;
  besideTexts[1] = second.label;
  besideTexts[2] = versusSentence(first, second);
  besideKind = versus.kind;
  return 0;
}
// What beside() made: 0 the first run's name, 1 the second's, 2 the sentence.
EXPORTED(beside_text) const char* besideText(int k) {
  return k >= 0 && k < 3 ? besideTexts[k].c_str() : "";
}
EXPORTED(beside_kind) int besideKindAt() { return static_cast<int>(besideKind); }
// The kinds beside() takes, by number from 0, as --versus and the address
// name them, "values" last; null past it.
EXPORTED(versus_kind_name) const char* versusKindNameAtK(int k) { return versusKindNameAt(k); }
// What the table of both calls a run of kind `kind` beside one in the order
// numbered `orderCode`: "in order", "reversed", ...; "" for no kind or order.
EXPORTED(versus_label) const char* versusLabel(int kind, int orderCode) {
  static std::string label;
  label.clear();
  if (versusKindNameAt(kind) != nullptr && orderCode >= 0 && orderCode < kOrders) {
    RunSummary first;
    RunSummary second;
    nameRuns(static_cast<VersusKind>(kind), kSortOrders[orderCode], first, second);
    label = second.label;
  }
  return label.c_str();
}

EXPORTED(message_text) const char* messageText() { return message.c_str(); }
EXPORTED(message_length) unsigned messageLength() { return static_cast<unsigned>(message.size()); }
// The text the last refusal was about (see text_name), -1 when none was.
EXPORTED(problem_text) int problemTextAt() { return problemText; }

// The names of the texts, figures and arrangements, by number from 0; null
// past the last.
EXPORTED(text_name) const char* textNameAt(int k) {
  return k >= 0 && k < kTexts ? kTextNames[k] : nullptr;
}
EXPORTED(figure_name) const char* figureNameAt(int k) {
  return k >= 0 && k < kFigures ? kFigureNames[k] : nullptr;
}
EXPORTED(arrangement_name) const char* arrangementNameAt(int k) {
  return k >= 0 && k < kArrangements ? kArrangementNames[k] : nullptr;
}

// What sort_values(), generate(), arrange() or beside() played last.
EXPORTED(count) int count() { return static_cast<int>(shown->values.size()); }
EXPORTED(values) const int* values() { return shown->values.data(); }
EXPORTED(held) const int* held() { return shown->held.data(); }
EXPORTED(down) const int* down() { return shown->down.data(); }
EXPORTED(stop) const int* stop() { return shown->stop.data(); }
// Its order's number (see order_name).
EXPORTED(shown_order) int shownOrder() {
  int code = 0;
  while (code + 1 < kOrders && kSortOrders[code] != shown->order) {
    ++code;
  }
  return code;
}
EXPORTED(reached_front) int reachedFront() { return PassRecord::kReachedFront; }
EXPORTED(figure) double figure(int which) {
  return which >= 0 && which < kFigures ? shown->figures[which] : 0;
}

// The words of the steps, by number from 0; null past the last.
EXPORTED(step_word_name) const char* stepWordNameAt(int k) {
  constexpr int kWords = sizeof(kStepWords) / sizeof(kStepWords[0]);
  return k >= 0 && k < kWords ? stepWordName(kStepWords[k]) : nullptr;
}
// In the words of the order numbered `orderCode`; null for no order.
EXPORTED(step_template) const char* stepTemplateAt(int k, int orderCode) {
  constexpr int kWords = sizeof(kStepWords) / sizeof(kStepWords[0]);
  return k >= 0 && k < kWords && orderCode >= 0 && orderCode < kOrders
             ? stepTemplate(kStepWords[k], kSortOrders[orderCode])
             : nullptr;
}
// The orders, by number from 0 ("largest-first", "smallest-first"); null past the last.
EXPORTED(order_name) const char* orderNameAt(int orderCode) {
  return orderCode >= 0 && orderCode < kOrders ? orderName(kSortOrders[orderCode]) : nullptr;
}
// What a swap is, in the words the page shows beside its counts.
EXPORTED(swap_meaning) const char* swapMeaning() { return kSwapMeaning; }

// The shapes, by number from 0 in the order of Shape; null past the last.
EXPORTED(shape_name) const char* shapeNameAt(int shape) {
  const char* const name = shapeName(static_cast<Shape>(shape));
  return *name != '\0' ? name : nullptr;
}
EXPORTED(shape_uses_seed) int shapeUsesSeedAt(int shape) {
  return shapeUsesSeed(static_cast<Shape>(shape)) ? 1 : 0;
}
EXPORTED(most_values) int mostValues() { return kMostPageValues; }
