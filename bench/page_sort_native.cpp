// What the page's module does when Sort is clicked, here in the program's
// native code: read 1000 typed values (ascending, the dearest input) by the
// reader's rules, sort them with the page's recorder watching, and keep the
// passes. Prints the median time of ROUNDS rounds, to set beside the same
// work done by the module in the browser (bench/input_panel_timing.py).
//   page-sort-native [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "median.h"
#include "observed_sort.h"
#include "page_record.h"
#include "pass_record.h"
#include "value_reader.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  std::string text;
  for (int v = 1; v <= kMostPageValues; ++v) {
    text += std::to_string(v) + ' ';
  }
  std::vector<double> times;
  std::size_t passes = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    ValueReading reading = readValues(text, kMostPageValues);
    PassRecorder recorder(SortOrder::largestFirst);
    insertionSortObserved(reading.values.data(), static_cast<int>(reading.values.size()), recorder);
    passes += recorder.passes().size();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count());
  }
  std::printf(
      "read, sort and record of 1000 ascending values, native: %.3f ms (median of %d; "
      "%zu passes)\n",
      median(times), rounds, passes / static_cast<std::size_t>(rounds));
  return 0;
}
