// What the explorer keeps of each pass of the counted sort, as the sort
// reported it, and the one observer that records it: the picture (--svg) and
// the step-through page (--html, and its WebAssembly module) both read it.
//
// A pass's numbers are enough to replay it from the array it began with: the
// held value wins pass - down compares, each shifting its neighbour one place
// right, then loses one (stop) unless it reached the front, and goes down at
// `down` when it moved. That is how the page plays half a million steps, and
// the picture draws its rows, without an array per pass.
#ifndef EXPLORE_PASS_RECORD_H
#define EXPLORE_PASS_RECORD_H

#include <string>
#include <vector>

#include "counts_since.h"
#include "observed_sort.h"
#include "sort_order.h"

struct PassRecord {
  // The result of a pass's last compare when the held value reached the
  // front: it made none there.
  static constexpr int kReachedFront = 2;

  int pass = 0;              // i: the pass held the value that stood at index i
  int held = 0;              // that value
  int down = 0;              // where it went down (0-based; == pass when it stayed)
  int stop = kReachedFront;  // the compare that stopped it: 0 equal, else -1 (smaller)
                             // largest first, 1 (greater) smallest first
  long long compares = 0;    // compares this pass made, read off the counters
  long long writes = 0;      // element writes this pass made, read off the counters
};

// Records every pass as the sort in its order reports it, and checks it
// against what the sort counted and did: the compares and writes it was told
// of must add up to those read off the counters; and what the pass's numbers
// replay into must too, with the won compares (1 largest first, -1 smallest
// first) all before the one that stopped the value and the held value
// standing where it went down. problem() says where not: the first pass
// that does not.
//
// It keeps no array: the picture and the page both replay the passes from
// the input, so that the page's WebAssembly module stays small.
class PassRecorder : public SortObserver {
 public:
  explicit PassRecorder(SortOrder order) : movesOn_(movesOnResult(order)) {}

  // Nothing in a pass can throw, so the sort keeps no record of the pass for
  // it (observed_sort.h); only passEnds() allocates. The calls a pass makes
  // on every step are defined here, so that they are inlined into the sort's
  // loop wherever it is compiled (the page's module is built for size, and
  // would call them out of line from another file): a step adds one to a
  // count or two, which the compiler keeps in registers through the loop.
  void passBegins(int i, int key) noexcept {
    pass_ = PassRecord();
    pass_.pass = i;
    pass_.held = key;
    pass_.down = i;
    counted_ = CountsSince();
    won_ = 0;
    lost_ = 0;
    wonAtLoss_ = 0;
    shifts_ = 0;
    placements_ = 0;
  }
  void compared(int /*j*/, int /*value*/, int result) noexcept {
    if (result == movesOn_) {
      ++won_;
      return;
    }
    ++lost_;
    wonAtLoss_ = won_;
    pass_.stop = result;
  }
  void shifted(int /*j*/) noexcept { ++shifts_; }
  void placed(int j) noexcept {
    pass_.down = j;
    ++placements_;
  }
  void passEnds(const int* a, int N, int i);

  [[nodiscard]] const std::vector<PassRecord>& passes() const { return passes_; }
  // Empty when every pass's steps add up to what it counted.
  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  void fail(int i, const std::string& what);

  int movesOn_;  // the result of a compare the held value wins, in the order
  std::vector<PassRecord> passes_;
  std::string problem_;
  PassRecord pass_;
  CountsSince counted_;       // since the pass began
  long long won_ = 0;         // compares the held value won
  long long lost_ = 0;        // compares it lost: at most one, the last
  long long wonAtLoss_ = 0;   // won_ when it last lost one: won_ still, if none came after
  long long shifts_ = 0;      // shifts reported
  long long placements_ = 0;  // placements reported
};

#endif  // EXPLORE_PASS_RECORD_H
