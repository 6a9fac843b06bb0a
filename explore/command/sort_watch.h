// What insertion-sort-explore watches the counted sort with: observers of
// insertionSortObserved() (observed_sort.h) that narrate every step for
// --steps and list the array after every pass for --trace, writing to a
// stream, and one that hands each event on to those asked for, the passes'
// record (PassRecorder, pass_record.h) included. The words are the core's
// (step_words.h); only the writing is here.
#ifndef EXPLORE_SORT_WATCH_H
#define EXPLORE_SORT_WATCH_H

#include <ostream>
#include <string>
#include <vector>

#include "counts_since.h"
#include "observed_sort.h"
#include "pass_record.h"
#include "sort_order.h"

// Writes one line per step of the sort in `order` to `out`, in that order's
// words: a heading for each pass, then each
// compare (with the shift it causes) and the placement, each ending with the
// running totals of this sort, "[compares C, swaps S]", in one column for
// all the lines of the values it is made for. The totals count from the
// counters as they stand when the narration is made.
class StepNarration : public SortObserver {
 public:
  StepNarration(std::ostream& out, const std::vector<int>& values, SortOrder order);
  // Before the steps: what a swap is, or, for one value, that there is
  // nothing to sort.
  void opening(std::size_t count);
  void passBegins(int i, int key);
  void compared(int j, int value, int result);
  void shifted(int j);
  void placed(int j);
  void passEnds(const int* a, int N, int i);

 private:
  void step(const std::string& words, long long swaps);
  void finishCompare();

  std::ostream& out_;
  SortOrder order_;
  std::size_t column_;   // where the totals start
  CountsSince counted_;  // since the narration was made
  int pass_ = 0;
  int key_ = 0;
  long long passSwaps0_ = 0;     // this sort's writes when the pass began
  long long shifts_ = 0;         // and the shifts it has made since
  bool comparePending_ = false;  // a compare won, its shift not told yet
  int pendingValue_ = 0;
};

// The explorer's pass listing (--trace): after every pass, an empty line,
// "after pass i: i + 1 values sorted at left" and the array as a listing
// line. The library's PassTrace heads the same listing with the practice
// program's words, whose count is the pass number; this one says how many
// values the sorted part holds.
class PassListing : public SortObserver {
 public:
  explicit PassListing(std::ostream& out);
  void passEnds(const int* a, int N, int i);

 private:
  std::ostream& out_;
};

// Hands every event on to each observer it holds, in this order: the
// narration, the record (which the picture and the page both read), the
// trace. Sort with it by sortWatchedBy() (below), which spares the steps
// the asking when it holds none.
struct SortWatch {
  StepNarration* steps = nullptr;
  PassRecorder* record = nullptr;
  PassListing* trace = nullptr;

  // Whether it holds any observer: if not, no step needs telling.
  [[nodiscard]] bool holdsAny() const {
    return steps != nullptr || record != nullptr || trace != nullptr;
  }

  void passBegins(int i, int key) {
    each([&](auto& observer) { observer.passBegins(i, key); });
  }
  void compared(int j, int value, int result) {
    each([&](auto& observer) { observer.compared(j, value, result); });
  }
  void shifted(int j) {
    each([&](auto& observer) { observer.shifted(j); });
  }
  void placed(int j) {
    each([&](auto& observer) { observer.placed(j); });
  }
  void passEnds(const int* a, int N, int i) {
    each([&](auto& observer) { observer.passEnds(a, N, i); });
  }

 private:
  template <class Event>
  void each(const Event& event) {
    if (steps != nullptr) {
      event(*steps);
    }
    if (record != nullptr) {
      event(*record);
    }
    if (trace != nullptr) {
      event(*trace);
    }
  }
};

// Passes first to last - 1 of the sort of a[0..N-1] into `order`
// (sortPassesInOrder(), sort_order.h), told to no observer: the library's
// loop, compiled apart from the watch, so that what the watch does between
// blocks of passes takes no register from the loop nor changes its layout.
void sortPassesUntold(SortOrder order, int* a, int N, int first, int last);

// Sorts a[0..N-1] into `order` (sortInOrder(), sort_order.h), telling
// `watch`, a SortWatch or one that adds to its passEnds(). A watch that
// holds no observer needs no step told: the passes are then sorted in blocks
// of kPassesUntold by sortPassesUntold(), at the library's speed
// (bench/explorer_sort_timing.py), and the watch is told only the end of
// each block, which is all a progress line needs (a block of the longest
// passes, 256 of 65534 compares, takes some tens of milliseconds). Told
// every step, the watch would ask its three observers at each one and keep
// the counters in memory for them (5x the library's time, with the compare
// out of line); told every pass, the loop shared its function and registers
// with what the watch does then, and ran at 1.15x to 1.8x.
constexpr int kPassesUntold = 256;
template <class Watch>
void sortWatchedBy(SortOrder order, int* a, int N, Watch& watch) {
  if (watch.holdsAny()) {
    sortInOrder(order, a, N, watch);
    return;
  }
  for (int first = 1; first < N;) {
    const int last = N - first > kPassesUntold ? first + kPassesUntold : N;
    sortPassesUntold(order, a, N, first, last);
    watch.passEnds(a, N, last - 1);
    first = last;
  }
}

#endif  // EXPLORE_SORT_WATCH_H
