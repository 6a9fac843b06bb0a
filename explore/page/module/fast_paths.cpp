#include "fast_paths.h"

#include "sort_order.h"

namespace {

// Tells `recorder` of each pass at its end, having counted the pass's steps
// itself. A local object that nothing else can see: the compiler keeps its
// counts in registers through the sort's loop, where the recorder's own,
// in memory its caller can read, would be stored at every step. The result
// of a won compare is a constant here, as it is in the sort, so that the
// compiler finds the recorder's test of each compare to be the sort's own.
template <SortOrder Order>
class CountedSteps : public SortObserver {
 public:
  explicit CountedSteps(PassRecorder& recorder) : recorder_(recorder) {}
  void passBegins(int i, int key) noexcept {
    recorder_.beginPass(i, key);
    steps_ = PassSteps();
  }
  void compared(int /*j*/, int /*value*/, int result) noexcept {
    steps_.compared(result, Order == SortOrder::largestFirst ? 1 : -1);
  }
  void shifted(int /*j*/) noexcept { steps_.shifted(); }
  void placed(int j) noexcept { steps_.placed(j); }
  void passEnds(const int* a, int N, int i) { recorder_.passEnds(a, N, i, steps_); }

 private:
  PassRecorder& recorder_;
  PassSteps steps_;
};

template <SortOrder Order>
void sortCounted(int* a, int N, PassRecorder& recorder) {
  CountedSteps<Order> steps(recorder);
  insertionSortObserved<Order>(a, N, steps);
}

}  // namespace

__attribute__((noinline)) void recordedSort(int* a, int N, PassRecorder& recorder) {
  if (recorder.movesOn() == movesOnResult(SortOrder::largestFirst)) {
    sortCounted<SortOrder::largestFirst>(a, N, recorder);
  } else {
    sortCounted<SortOrder::smallestFirst>(a, N, recorder);
  }
}

__attribute__((noinline)) void keepPasses(const std::vector<PassRecord>& passes,
                                          std::vector<int>& held, std::vector<int>& down,
                                          std::vector<int>& stop) {
  const std::size_t count = passes.size();
  held.resize(count);
  down.resize(count);
  stop.resize(count);
  int* const heldAt = held.data();
  int* const downAt = down.data();
  int* const stopAt = stop.data();
  for (std::size_t p = 0; p < count; ++p) {
    heldAt[p] = passes[p].held;
    downAt[p] = passes[p].down;
    stopAt[p] = passes[p].stop;
  }
}

__attribute__((noinline)) ValueReading readValuesFast(std::string_view text, std::size_t limit) {
  return readValues(text, limit);
}
