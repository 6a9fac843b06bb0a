// What the page's module does when Sort is clicked (sort_module.cpp's
// sort_values), here in the program's native code: read the typed values by
// the reader's rules, sort them largest first with the page's recorder
// watching, and keep what the page reads: the values before and after, each
// pass's held value, where it went down and what stopped it, and the figures
// (the counts, their bounds, the range of the bars). To set beside the same
// work done by the module in Node.js (bench/module_native_timing.py, which
// writes INPUTS: one input a line, its size, its shape's name and its
// values).
//   page-sort-native INPUTS
// For each input, one line: its size, its shape and the time of one sort in
// milliseconds, the mean of a batch of sorts lasting about 5 ms.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "counts_since.h"
#include "fast_paths.h"
#include "page_record.h"
#include "pass_record.h"
#include "sort_order.h"
#include "value_reader.h"

namespace {

// What the module keeps of a Sort for the page to read (sort_module.cpp's
// Played): the values before and after, the passes' arrays and the figures.
struct Kept {
  std::vector<int> values;
  std::vector<int> sorted;
  std::vector<int> held;
  std::vector<int> down;
  std::vector<int> stop;
  std::array<double, kRunFigures> figures = {};
};
// The Sort kept, and the one before it, whose arrays the next fills again,
// as the module keeps them.
Kept shown;
Kept spare;

// One Sort, as the module makes it (sortValues() and play(), with the
// module's own fast paths, fast_paths.cpp, built here by g++): the number
// of passes kept and of the compares counted, so that none of it goes
// unused.
std::size_t sortText(const std::string& text) {
  ValueReading reading = readValuesFast(text, static_cast<std::size_t>(kMostPageValues));
  std::vector<int> values = std::move(reading.values);
  Kept& kept = spare;
  kept.values = values;
  PassRecorder recorder(SortOrder::largestFirst);
  const CountsSince counted;
  recordedSort(values.data(), static_cast<int>(values.size()), recorder);
  if (!recorder.problem().empty()) {
    return 0;
  }
  keepPasses(recorder.passes(), kept.held, kept.down, kept.stop);
  kept.figures = runFigures(counted.compares(), counted.swaps(), kept.values);
  kept.sorted = std::move(values);
  std::swap(shown, kept);
  return shown.held.size() + static_cast<std::size_t>(shown.figures[0]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page-sort-native INPUTS\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::string line;
  std::size_t kept = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string n;
    std::string shape;
    words >> n >> shape;
    std::string text;
    std::getline(words, text);
    using Clock = std::chrono::steady_clock;
    long batch = 1;
    std::chrono::duration<double, std::milli> took{};
    for (;; batch *= 2) {
      const auto start = Clock::now();
      for (long k = 0; k < batch; ++k) {
        kept += sortText(text);
      }
      took = Clock::now() - start;
      if (took.count() >= 5) {
        break;
      }
    }
    std::printf("%s %s %.6f\n", n.c_str(), shape.c_str(),
                took.count() / static_cast<double>(batch));
  }
  return kept > 0 ? 0 : 1;
}
