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
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "counts_since.h"
#include "explore_limits.h"
#include "generate.h"
#include "input_figures.h"
#include "observed_sort.h"
#include "page_record.h"
#include "pass_record.h"
#include "step_words.h"
#include "value_reader.h"

#define EXPORTED(name) extern "C" __attribute__((export_name(#name)))

namespace {

// The texts the page fills in: the values typed, the size and the seed.
enum Text : int { kValuesText, kSizeText, kSeedText, kTexts };
std::string texts[kTexts];

// The figures read with figure(), in this order.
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

struct Played {
  std::vector<int> values;  // as given, before the sort
  std::vector<int> sorted;  // as the sort left them
  std::vector<int> held;
  std::vector<int> down;
  std::vector<int> stop;  // PassRecord::kReachedFront where the value reached the front
  double figures[kFigures] = {};
};
Played played;
std::string message;

// Sorts `values` with the page's recorder and keeps what the page plays;
// false, with the message, if the passes do not add up.
bool play(std::vector<int> values, std::uint32_t seed) {
  Played next;
  next.values = values;
  PassRecorder recorder;
  const CountsSince counted;
  insertionSortObserved(values.data(), static_cast<int>(values.size()), recorder);
  if (!recorder.problem().empty()) {
    message = "the steps do not add up: " + recorder.problem();
    return false;
  }
  for (const PassRecord& pass : recorder.passes()) {
    next.held.push_back(pass.held);
    next.down.push_back(pass.down);
    next.stop.push_back(pass.stop);
  }
  const CostBounds bounds = costBounds(static_cast<int>(next.values.size()));
  const PageRange range = pageRange(next.values);
  const double figures[kFigures] = {static_cast<double>(counted.compares()),
                                    static_cast<double>(counted.swaps()),
                                    static_cast<double>(bounds.fewestCompares),
                                    static_cast<double>(bounds.mostCompares),
                                    static_cast<double>(bounds.fewestWrites),
                                    static_cast<double>(bounds.mostWrites),
                                    static_cast<double>(range.lowest),
                                    static_cast<double>(range.highest),
                                    static_cast<double>(seed)};
  for (int k = 0; k < kFigures; ++k) {
    next.figures[k] = figures[k];
  }
  next.sorted = values;
  played = std::move(next);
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
      message = named + " is not an integer";
      break;
    case IntegerProblem::below:
    case IntegerProblem::above:
      message =
          named + " is outside " + std::to_string(least) + " to " + std::to_string(most) + mostWhy;
      break;
  }
  return false;
}

}  // namespace

// Room for `bytes` bytes of the text `which` (0 values, 1 size, 2 seed);
// where the page writes them.
EXPORTED(text_buffer) char* textBuffer(int which, unsigned bytes) {
  if (which < 0 || which >= kTexts) {
    return nullptr;
  }
  texts[which].assign(bytes, '\0');
  return texts[which].data();
}

// Reads the values text and sorts it: 0, or 1 with message() saying what
// was wrong, the values played before left as they were.
EXPORTED(sort_values) int sortValues() {
  const ValueReading reading =
      readValues(texts[kValuesText], static_cast<std::size_t>(kMostPageValues));
  if (reading.problem != ReadProblem::none) {
    message = describeProblem(reading, "the page plays");
    return 1;
  }
  if (reading.values.empty()) {
    message = "no values to sort: type some, separated by spaces or commas";
    return 1;
  }
  return play(reading.values, 0) ? 0 : 1;
}

// Generates the values --size, --shape and --seed give from the size and
// seed texts and shape `shape` (see shape_name), and sorts them: 0; 1 when
// the size is wrong, 2 when the seed is, with message(); 3 when the steps do
// not add up.
EXPORTED(generate) int generate(int shape) {
  long long size = 0;
  long long seed = 0;
  if (!fieldNumber(kSizeText, "Size", 1, kMostPageValues, ", the most values the page plays",
                   size)) {
    return 1;
  }
  if (shapeUsesSeed(static_cast<Shape>(shape)) &&
      !fieldNumber(kSeedText, "Seed", 0, kMostSeed, "", seed)) {
    return 2;
  }
  const auto drawn = static_cast<std::uint32_t>(seed);
  return play(generateValues(static_cast<int>(size), static_cast<Shape>(shape), drawn), drawn) ? 0
                                                                                               : 3;
}

// New values made from those played last, and sorted: 0 the sorted values
// (largest first, the fewest compares), 1 the same the other way round (the
// most), 2 as many copies of the first value, 3 the values shuffled by the
// seed (each order equally likely). 0, or 1 when nothing was played yet.
EXPORTED(arrange) int arrange(int kind, unsigned seed) {
  if (played.values.empty()) {
    message = "no values to arrange yet";
    return 1;
  }
  std::vector<int> next = played.sorted;
  switch (kind) {
    case 1:
      std::reverse(next.begin(), next.end());
      break;
    case 2:
      next.assign(next.size(), played.values.front());
      break;
    case 3: {
      next = played.values;
      std::mt19937 generator(seed);
      for (std::size_t k = next.size(); k > 1; --k) {
        const std::uint32_t other = uniformBelow(generator, static_cast<std::uint32_t>(k));
        std::swap(next[k - 1], next[other]);
      }
      break;
    }
    default:
      break;
  }
  return play(next, 0) ? 0 : 1;
}

EXPORTED(message_text) const char* messageText() { return message.c_str(); }
EXPORTED(message_length) unsigned messageLength() { return static_cast<unsigned>(message.size()); }

// What sort_values() or generate() played last.
EXPORTED(count) int count() { return static_cast<int>(played.values.size()); }
EXPORTED(values) const int* values() { return played.values.data(); }
EXPORTED(held) const int* held() { return played.held.data(); }
EXPORTED(down) const int* down() { return played.down.data(); }
EXPORTED(stop) const int* stop() { return played.stop.data(); }
EXPORTED(reached_front) int reachedFront() { return PassRecord::kReachedFront; }
EXPORTED(figure) double figure(int which) {
  return which >= 0 && which < kFigures ? played.figures[which] : 0;
}

// The words of the steps, by number from 0; null past the last.
EXPORTED(step_word_name) const char* stepWordNameAt(int k) {
  constexpr int kWords = sizeof(kStepWords) / sizeof(kStepWords[0]);
  return k >= 0 && k < kWords ? stepWordName(kStepWords[k]) : nullptr;
}
EXPORTED(step_template) const char* stepTemplateAt(int k) {
  constexpr int kWords = sizeof(kStepWords) / sizeof(kStepWords[0]);
  return k >= 0 && k < kWords ? stepTemplate(kStepWords[k]) : nullptr;
}
// What a swap is, in the words the page shows beside its counts.
EXPORTED(swap_meaning) const char* swapMeaning() { return kSwapMeaning; }

// The shapes, by number from 0 in the order of Shape; "" past the last.
EXPORTED(shape_name) const char* shapeNameAt(int shape) {
  return shapeName(static_cast<Shape>(shape));
}
EXPORTED(shape_uses_seed) int shapeUsesSeedAt(int shape) {
  return shapeUsesSeed(static_cast<Shape>(shape)) ? 1 : 0;
}
EXPORTED(most_values) int mostValues() { return kMostPageValues; }
