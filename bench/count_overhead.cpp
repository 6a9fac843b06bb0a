// What counting costs: the counted sort against the same sort uncounted, on
// the same data, back to back. The order alternates every round so that
// neither always runs on a warm cache or a quiet machine, and the median of
// the per-round ratios shrugs off the rounds another process disturbed.
//
//   count-overhead [ROUNDS]
//
// Exits 1 when counting costs more than aimed (or the two sorts disagree), so
// that a script can tell; it is a measuring tool, not a test: the figures
// depend on the machine and on what else runs on it.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "inputs.h"
#include "median.h"
#include "sorting.h"
#include "uncounted_sort.h"

namespace {

struct Case {
  const char* what;
  Shape shape;
  int n;
  double limit;
};

constexpr Case kCases[] = {
    {"4096 random values", Shape::random, 4096, 1.15},
    {"262144 values already in non-increasing order", Shape::nonIncreasing, 262144, 1.5},
};

double secondsToSort(void (*sort)(int*, int), const std::vector<int>& input,
                     std::vector<int>& work) {
  std::copy(input.begin(), input.end(), work.begin());
  const auto start = std::chrono::steady_clock::now();
  sort(work.data(), static_cast<int>(work.size()));
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count();
}

void countedSort(int* a, int N) { insertionSortDescending(a, N, false); }

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 101;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: count-overhead [ROUNDS]\n");
    return 2;
  }
  bool within = true;
  for (const Case& c : kCases) {
    const std::vector<int> input = makeInput(c.shape, c.n);
    std::vector<int> counted(input.size());
    std::vector<int> uncounted(input.size());
    std::vector<double> ratios;
    std::vector<double> countedTimes;
    std::vector<double> uncountedTimes;
    for (int round = 0; round < rounds; ++round) {
      // The counters only grow: stop before the next sort could overflow them.
      if (INT_MAX - std::max(compareCount, swapCount) < countBound(c.shape, c.n)) {
        std::fprintf(stderr, "count-overhead: counters nearly full after %d rounds\n", round);
        break;
      }
      double countedSeconds = 0;
      double uncountedSeconds = 0;
      if (round % 2 == 0) {
        countedSeconds = secondsToSort(countedSort, input, counted);
        uncountedSeconds = secondsToSort(insertionSortDescendingUncounted, input, uncounted);
      } else {
        uncountedSeconds = secondsToSort(insertionSortDescendingUncounted, input, uncounted);
        countedSeconds = secondsToSort(countedSort, input, counted);
      }
      if (counted != uncounted) {
        std::fprintf(stderr, "count-overhead: the two sorts disagree on %s\n", c.what);
        return 1;
      }
      ratios.push_back(countedSeconds / uncountedSeconds);
      countedTimes.push_back(countedSeconds);
      uncountedTimes.push_back(uncountedSeconds);
    }
    const double ratio = median(ratios);
    within = within && ratio <= c.limit;
    std::printf("%s, median of %zu rounds:\n", c.what, ratios.size());
    std::printf(
        "  counted %.3f ms, uncounted %.3f ms, counted/uncounted %.3fx (aim: at most %.2fx)\n",
        median(countedTimes) * 1e3, median(uncountedTimes) * 1e3, ratio, c.limit);
  }
  std::printf("%s\n", within ? "counting stays within its aims" : "counting costs more than aimed");
  return within ? 0 : 1;
}
