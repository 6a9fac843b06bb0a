// The counted insertion sort on five input shapes and sizes from 8 to 8192,
// beside the same sort uncounted (the gap is what counting costs) and
// std::stable_sort (what a user would pick instead).
//
// Google Benchmark picks how many sorts each figure times, so that every
// figure rests on at least 0.1 s of sorting (pass --benchmark_min_time for
// another floor), and each of the three sorts gets as many sorts as its own
// speed needs. The counters are plain ints that only grow, and the benchmark
// owns its process: it splits the sorts into batches small enough that no
// count can pass INT_MAX within one, and sets both counters back to zero
// between batches, adding each batch's counts up in 64 bits. A case in which
// not even one sort is sure to fit is refused, and the run exits 1.
//
// The compares and writes of the counted sort are exact: one untimed sort
// gives the counts of every sort of that input, and the timed sorts must add
// up to exactly that many times as much, or the case is reported on standard
// error and the run exits 1. (Not with SkipWithError: Google Benchmark 1.7
// crashes fitting the complexity of a family in which every size failed.)
//
// --quick times three sorts per case in batches of at most two, so that the
// short run CTest makes passes through every path of the full one.
//
// Every sort first copies the input into place; the copy is timed with the
// sort, the same for all three.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "inputs.h"
#include "sorting.h"
#include "uncounted_sort.h"

namespace {

constexpr int kSmallest = 8;
constexpr int kLargest = 8192;
constexpr const char* kMinTimeFlag = "--benchmark_min_time=0.1";

bool quick = false;
bool anyCaseFailed = false;

enum class Sort { counted, uncounted, stable };

void sortOnce(Sort sort, const std::vector<int>& input, std::vector<int>& work) {
  std::copy(input.begin(), input.end(), work.begin());
  switch (sort) {
    case Sort::counted:
      insertionSortDescending(work.data(), static_cast<int>(work.size()), false);
      break;
    case Sort::uncounted:
      insertionSortDescendingUncounted(work.data(), static_cast<int>(work.size()));
      break;
    case Sort::stable:
      std::stable_sort(work.begin(), work.end(), std::greater<>());
      break;
  }
  benchmark::DoNotOptimize(work.data());
  benchmark::ClobberMemory();
}

void runCase(benchmark::State& state, const std::string& family, const ShapeInfo& shape,
             Sort sort) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<int> input = makeInput(shape.shape, n);
  std::vector<int> work(input.size());
  // The most sorts whose counts are sure to stay exact between two resets.
  const long long sortsPerBatch =
      std::min(quick ? 2LL : LLONG_MAX, INT_MAX / countBound(shape.shape, n));
  if (sortsPerBatch < 1) {
    anyCaseFailed = true;
    state.SkipWithError("one sort could overflow the counters");
    return;
  }

  compareCount = 0;
  swapCount = 0;
  sortOnce(sort, input, work);  // also warms the caches, the same for all three sorts
  const long long comparesPerSort = compareCount;
  const long long writesPerSort = swapCount;

  long long compares = 0;
  long long writes = 0;
  long long leftInBatch = sortsPerBatch;
  compareCount = 0;
  swapCount = 0;
  // Google Benchmark's own loop, which keeps the count of sorts in a register;
  // its loop variable is never read.
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores)
  for (auto _ : state) {
    sortOnce(sort, input, work);
    if (--leftInBatch == 0) {
      compares += compareCount;
      writes += swapCount;
      compareCount = 0;
      swapCount = 0;
      leftInBatch = sortsPerBatch;
    }
  }
  compares += compareCount;
  writes += swapCount;

  state.SetComplexityN(n);
  if (sort == Sort::counted) {
    const long long sorts = state.iterations();
    if (compares != sorts * comparesPerSort || writes != sorts * writesPerSort) {
      anyCaseFailed = true;
      std::fprintf(stderr,
                   "sort-benchmark: %s/%d: %lld sorts counted %lld compares and %lld writes, "
                   "not %lld times %lld and %lld\n",
                   family.c_str(), n, sorts, compares, writes, sorts, comparesPerSort,
                   writesPerSort);
    }
    const double n2 = static_cast<double>(n) * n;
    state.counters["compares"] = static_cast<double>(comparesPerSort);
    state.counters["writes"] = static_cast<double>(writesPerSort);
    state.counters["compares/n2"] = static_cast<double>(comparesPerSort) / n2;
    state.counters["writes/n2"] = static_cast<double>(writesPerSort) / n2;
  }
}

// The repetition that other work on the machine disturbed least.
double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void registerAll() {
  const struct {
    const char* name;
    Sort sort;
  } sorts[] = {
      {"counted", Sort::counted}, {"uncounted", Sort::uncounted}, {"stable_sort", Sort::stable}};
  for (const ShapeInfo& shape : kShapes) {
    for (const auto& sort : sorts) {
      const std::string name = std::string(sort.name) + "/" + shape.name;
      const benchmark::BigO growth = sort.sort == Sort::stable ? benchmark::oNLogN
                                     : shape.linear            ? benchmark::oN
                                                               : benchmark::oNSquared;
      benchmark::internal::Benchmark* family = benchmark::RegisterBenchmark(
          name.c_str(), [name, &shape, s = sort.sort](benchmark::State& state) {
            runCase(state, name, shape, s);
          });
      family->RangeMultiplier(2)
          ->Range(kSmallest, kLargest)
          ->Unit(benchmark::kMicrosecond)
          ->Complexity(growth)
          ->ComputeStatistics("min", fastest);
      if (quick) {
        family->Iterations(3);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Takes out our own option, and puts in the floor of 0.1 s unless the caller sets one.
  std::string minTime = kMinTimeFlag;
  std::vector<char*> args{argv[0]};
  bool minTimeGiven = false;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--quick") == 0) {
      quick = true;
    } else {
      minTimeGiven = minTimeGiven || std::strncmp(argv[k], "--benchmark_min_time", 20) == 0;
      args.push_back(argv[k]);
    }
  }
  if (!minTimeGiven && !quick) {
    args.insert(args.begin() + 1, minTime.data());
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);

  registerAll();
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return anyCaseFailed ? 1 : 0;
}
