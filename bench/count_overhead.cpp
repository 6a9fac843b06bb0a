// What counting costs: the counted sort against the same sort uncounted, on
// the same data, back to back, on each of the five input shapes.
//
//   count-overhead [--repeats R] [--rounds N] [--cpu C]
//
// It pins itself to one CPU (the one it starts on, or C), since a sort that
// moves between cores mid-measurement meets another core's speed and caches.
// A round sorts one input with both sorts, in an order that alternates from
// round to round, and gives their ratio; the median of N rounds is one
// repeat's figure for that input. Each repeat measures every input in turn, so
// that a slow spell of the machine falls on all of them alike, and R repeats
// spread over the whole run. For each input it prints the median of the
// repeats' figures, which the aim is judged on, and their range, the fewest to
// the most: how far one repeat can be off, and where another run's median
// lands under the same load. Last, the ratio of the fastest sorts of the whole
// run, the two sorts at their least disturbed.
//
// Exits 1 when counting costs more than aimed on some input (or the two sorts
// disagree), so that a script can tell; it is a measuring tool, not a test:
// the figures depend on the machine and on what else runs on it.
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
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
};

// The quadratic shapes at a size that takes milliseconds, the linear ones at
// one that takes a few hundred microseconds, so that no timing is too short
// for the clock.
constexpr Case kCases[] = {
    {"4096 random values", Shape::random, 4096},
    {"262144 values already in non-increasing order", Shape::descending, 262144},
    {"4096 values in non-decreasing order, the worst case", Shape::ascending, 4096},
    {"262144 equal values", Shape::equal, 262144},
    {"4096 values from four distinct ones", Shape::few, 4096},
};
constexpr std::size_t kCaseCount = sizeof kCases / sizeof kCases[0];

constexpr double kAim = 1.10;  // counted over uncounted, on every input
constexpr int kDefaultRepeats = 21;
constexpr int kDefaultRounds = 11;
constexpr double kMilliseconds = 1e3;

double secondsToSort(void (*sort)(int*, int), const std::vector<int>& input,
                     std::vector<int>& work) {
  std::copy(input.begin(), input.end(), work.begin());
  const auto start = std::chrono::steady_clock::now();
  sort(work.data(), static_cast<int>(work.size()));
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count();
}

// The counters only grow, and past INT_MAX they wrap around (defined: they
// count in unsigned arithmetic); nothing here reads them, so they may.
void countedSort(int* a, int N) { insertionSortDescending(a, N, false); }

struct Options {
  int repeats = kDefaultRepeats;
  int rounds = kDefaultRounds;
  int cpu = -1;  // -1: the one it starts on
};

bool positive(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || parsed < 0 || parsed > INT_MAX) {
    return false;
  }
  value = static_cast<int>(parsed);
  return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
  for (int k = 1; k < argc; k += 2) {
    const std::string name = argv[k];
    int* target = name == "--repeats"  ? &options.repeats
                  : name == "--rounds" ? &options.rounds
                  : name == "--cpu"    ? &options.cpu
                                       : nullptr;
    if (target == nullptr || k + 1 >= argc || !positive(argv[k + 1], *target)) {
      return false;
    }
  }
  return options.repeats >= 1 && options.rounds >= 1;
}

// Keeps this process on one CPU; says which, or why it could not.
void pinTo(int cpu) {
  const int chosen = cpu >= 0 ? cpu : sched_getcpu();
  cpu_set_t set;
  CPU_ZERO(&set);
  if (chosen >= 0 && chosen < CPU_SETSIZE) {
    CPU_SET(static_cast<std::size_t>(chosen), &set);
  }
  if (chosen < 0 || sched_setaffinity(0, sizeof set, &set) != 0) {
    std::printf("count-overhead: could not pin to CPU %d (%s); the figures will spread more\n",
                chosen, std::strerror(errno));
    return;
  }
  std::printf("count-overhead: pinned to CPU %d\n", chosen);
}

struct Measured {
  std::vector<double> repeatRatios;  // one median per repeat
  std::vector<double> countedTimes;  // every round's
  std::vector<double> uncountedTimes;
};

// One repeat of one input: `rounds` paired rounds; false if the sorts disagree.
bool measureRepeat(const Case& c, const std::vector<int>& input, int rounds, Measured& measured) {
  std::vector<int> counted(input.size());
  std::vector<int> uncounted(input.size());
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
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
      return false;
    }
    ratios.push_back(countedSeconds / uncountedSeconds);
    measured.countedTimes.push_back(countedSeconds);
    measured.uncountedTimes.push_back(uncountedSeconds);
  }
  measured.repeatRatios.push_back(median(ratios));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: count-overhead [--repeats R] [--rounds N] [--cpu C]\n");
    return 2;
  }
  pinTo(options.cpu);
  std::printf("%d repeats of %d paired rounds per input; aim: at most %.2fx on every one\n",
              options.repeats, options.rounds, kAim);
  std::fflush(stdout);

  std::vector<std::vector<int>> inputs(kCaseCount);
  std::transform(std::begin(kCases), std::end(kCases), inputs.begin(),
                 [](const Case& c) { return makeInput(c.shape, c.n); });
  std::vector<Measured> measured(kCaseCount);
  for (int repeat = 0; repeat < options.repeats; ++repeat) {
    for (std::size_t k = 0; k < kCaseCount; ++k) {
      if (!measureRepeat(kCases[k], inputs[k], options.rounds, measured[k])) {
        return 1;
      }
    }
  }

  bool within = true;
  for (std::size_t k = 0; k < kCaseCount; ++k) {
    const Measured& m = measured[k];
    const double ratio = median(m.repeatRatios);
    const auto [fewest, most] = std::minmax_element(m.repeatRatios.begin(), m.repeatRatios.end());
    within = within && ratio <= kAim;
    const double fastestCounted = *std::min_element(m.countedTimes.begin(), m.countedTimes.end());
    const double fastestUncounted =
        *std::min_element(m.uncountedTimes.begin(), m.uncountedTimes.end());
    std::printf("%s\n  counted/uncounted %.3fx%s, repeats %.3fx to %.3fx, fastest sorts %.3fx\n",
                kCases[k].what, ratio, ratio <= kAim ? "" : " (more than aimed)", *fewest, *most,
                fastestCounted / fastestUncounted);
    std::printf("  sort: median counted %.3f ms, uncounted %.3f ms; fastest %.3f ms, %.3f ms\n",
                median(m.countedTimes) * kMilliseconds, median(m.uncountedTimes) * kMilliseconds,
                fastestCounted * kMilliseconds, fastestUncounted * kMilliseconds);
  }
  std::printf("%s\n", within ? "counting stays within its aims" : "counting costs more than aimed");
  return within ? 0 : 1;
}
