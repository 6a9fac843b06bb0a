// The counted insertion sort on five input shapes and sizes from 8 to 8192,
// beside the same sort uncounted (the gap is what counting costs) and
// std::stable_sort (what a user would pick instead).
//
// The counters are plain ints that only grow, so the whole process can make
// at most INT_MAX counted compares (and as many writes). Each case of the
// counted sort gets an equal share of that budget: it times one batch of as
// many sorts as its share allows, and the two references time batches of the
// same size. Google Benchmark's minimum time therefore does not apply; pass
// --quick for a run a thousand times smaller that only shows everything works.
//
// Every sort in a batch first copies the input into place; the copy is timed
// with the sort, the same for all three.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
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

long long shareOfBudget = 0;

long long batchSize(const ShapeInfo& shape, int n) {
  return std::max(1LL, shareOfBudget / countBound(shape.shape, n));
}

void planBudget(bool quick) {
  long long cases = 0;
  long long reserved = 0;  // every case sorts at least once
  for (const ShapeInfo& shape : kShapes) {
    for (int n = kSmallest; n <= kLargest; n *= 2) {
      ++cases;
      reserved += countBound(shape.shape, n);
    }
  }
  shareOfBudget = (INT_MAX - reserved) / cases / (quick ? 1000 : 1);
}

enum class Sort { counted, uncounted, stable };

void runBatch(benchmark::State& state, const ShapeInfo& shape, Sort sort) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<int> input = makeInput(shape.shape, n);
  std::vector<int> work(input.size());
  const long long sorts = batchSize(shape, n);
  if (sort == Sort::counted &&
      INT_MAX - std::max(compareCount, swapCount) < sorts * countBound(shape.shape, n)) {
    state.SkipWithError("the counters would overflow: run fewer cases or repetitions");
    return;
  }
  const int compares0 = compareCount;
  const int swaps0 = swapCount;
  while (state.KeepRunningBatch(sorts)) {
    for (long long k = 0; k < sorts; ++k) {
      std::copy(input.begin(), input.end(), work.begin());
      switch (sort) {
        case Sort::counted:
          insertionSortDescending(work.data(), n, false);
          break;
        case Sort::uncounted:
          insertionSortDescendingUncounted(work.data(), n);
          break;
        case Sort::stable:
          std::stable_sort(work.begin(), work.end(), std::greater<>());
          break;
      }
      benchmark::DoNotOptimize(work.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetComplexityN(n);
  if (sort == Sort::counted) {
    const double perSort = 1.0 / static_cast<double>(sorts);
    const double n2 = static_cast<double>(n) * n;
    const double compares = (compareCount - compares0) * perSort;
    const double writes = (swapCount - swaps0) * perSort;
    state.counters["compares"] = compares;
    state.counters["writes"] = writes;
    state.counters["compares/n2"] = compares / n2;
    state.counters["writes/n2"] = writes / n2;
  }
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
      benchmark::RegisterBenchmark(
          name.c_str(),
          [&shape, s = sort.sort](benchmark::State& state) { runBatch(state, shape, s); })
          ->RangeMultiplier(2)
          ->Range(kSmallest, kLargest)
          ->Iterations(1)
          ->Unit(benchmark::kMicrosecond)
          ->Complexity(growth);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  int kept = 1;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--quick") == 0) {
      quick = true;
    } else {
      argv[kept++] = argv[k];
    }
  }
  argc = kept;
  planBudget(quick);
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
