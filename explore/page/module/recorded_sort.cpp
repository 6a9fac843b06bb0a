#include "recorded_sort.h"

#include "sort_order.h"

namespace {

// Tells `recorder` of each pass at its end, having counted the pass's steps
// itself. A local object that nothing else can see: the compiler keeps its
// counts in registers through the sort's loop, where the recorder's own,
// in memory its caller can read, would be stored at every step.
class CountedSteps : public SortObserver {
 public:
  explicit CountedSteps(PassRecorder& recorder)
      : recorder_(recorder), movesOn_(recorder.movesOn()) {}
  void passBegins(int i, int key) noexcept {
    recorder_.passBegins(i, key);
    steps_ = PassSteps();
  }
  void compared(int /*j*/, int /*value*/, int result) noexcept {
    steps_.compared(result, movesOn_);
  }
  void shifted(int /*j*/) noexcept { steps_.shifted(); }
  void placed(int j) noexcept { steps_.placed(j); }
  void passEnds(const int* a, int N, int i) { recorder_.passEnds(a, N, i, steps_); }

 private:
  PassRecorder& recorder_;
  int movesOn_;
  PassSteps steps_;
};

}  // namespace

// Not inlined: inlined into its caller, the loop would be built as the
// caller is, for size.
__attribute__((noinline)) void recordedSort(SortOrder order, int* a, int N,
                                            PassRecorder& recorder) {
  CountedSteps steps(recorder);
  sortInOrder(order, a, N, steps);
}
