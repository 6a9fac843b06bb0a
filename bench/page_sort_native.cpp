// What the page's module does when Sort is clicked (sort_module.cpp's
// sort_values), here in the program's native code: read the typed values by
// the reader's rules, sort them largest first with the page's recorder
// watching, and keep each pass's held value, where it went down and what
// stopped it. To set beside the same work done by the module in Node.js
// (bench/module_native_timing.py, which writes INPUTS: one input a line,
// its size, its shape's name and its values).
//   page-sort-native INPUTS
// For each input, one line: its size, its shape and the time of one sort in
// milliseconds, the mean of a batch of sorts lasting about 5 ms.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "observed_sort.h"
#include "page_record.h"
#include "pass_record.h"
#include "sort_order.h"
#include "value_reader.h"

namespace {

struct Kept {
  std::vector<int> held;
  std::vector<int> down;
  std::vector<int> stop;
};

// One Sort, as the module makes it; the number of passes kept.
std::size_t sortText(const std::string& text) {
  const ValueReading reading = readValues(text, static_cast<std::size_t>(kMostPageValues));
  std::vector<int> values = reading.values;
  PassRecorder recorder(SortOrder::largestFirst);
  sortInOrder(SortOrder::largestFirst, values.data(), static_cast<int>(values.size()), recorder);
  Kept kept;
  for (const PassRecord& pass : recorder.passes()) {
    kept.held.push_back(pass.held);
    kept.down.push_back(pass.down);
    kept.stop.push_back(pass.stop);
  }
  return kept.held.size() + (recorder.problem().empty() ? 0 : 1);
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
