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
// trace.
struct SortWatch {
  StepNarration* steps = nullptr;
  PassRecorder* record = nullptr;
  PassListing* trace = nullptr;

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

#endif  // EXPLORE_SORT_WATCH_H
