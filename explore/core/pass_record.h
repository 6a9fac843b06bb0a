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

// Inlined wherever the sort's loop is compiled, as the sort itself is
// (observed_sort.h): built for size, the page's module would otherwise call
// the end of every pass out of line.
#if defined(__GNUC__)
#define EXPLORE_PASS_RECORD_INLINE inline __attribute__((always_inline))
#else
#define EXPLORE_PASS_RECORD_INLINE inline
#endif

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

// What an observer was told of one pass's steps, counted: what PassRecorder
// checks at the pass's end against what the sort counted.
// Each count fits an int: a pass makes fewer steps than there are values.
struct PassSteps {
  int won = 0;         // compares the held value won
  int lost = 0;        // compares it lost: at most one, the last
  int wonAtLoss = 0;   // `won` when it last lost one: still `won`, if none came after
  int shifts = 0;      // shifts told
  int placements = 0;  // placements told
  int stop = PassRecord::kReachedFront;  // the result of the compare it lost
  int down = -1;                         // where it was placed, -1 when it was not

  // `movesOn` is the result of a compare the held value wins, in the order.
  void compared(int result, int movesOn) noexcept {
    if (result == movesOn) {
      ++won;
      return;
    }
    ++lost;
    wonAtLoss = won;
    stop = result;
  }
  void shifted() noexcept { ++shifts; }
  void placed(int j) noexcept {
    down = j;
    ++placements;
  }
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
  // are defined here, so that they are inlined into the sort's loop wherever
  // it is compiled (the page's module is built for size, and would call them
  // out of line from another file); so is the check of a pass that adds up,
  // leaving out of line only what a pass that does not, or the first pass,
  // needs: the message, and the room for the passes.
  void passBegins(int i, int key) noexcept {
    beginPass(i, key);
    steps_ = PassSteps();
  }
  void compared(int /*j*/, int /*value*/, int result) noexcept {
    steps_.compared(result, movesOn_);
  }
  void shifted(int /*j*/) noexcept { steps_.shifted(); }
  void placed(int j) noexcept { steps_.placed(j); }
  void passEnds(const int* a, int N, int i) { passEnds(a, N, i, steps_); }

  // The beginning and the end of pass i for an observer that counts the
  // pass's steps itself: the same as having been told them one by one. The
  // page's module does, so that the counts stay in registers through the
  // sort's loop (fast_paths.cpp). The rest of the pass's record is filled in
  // at its end.
  void beginPass(int i, int key) noexcept {
    pass_.pass = i;
    pass_.held = key;
    pass_.down = i;
    counted_ = CountsSince();
  }
  EXPLORE_PASS_RECORD_INLINE void passEnds(const int* a, int N, int i, const PassSteps& steps) {
    if (steps.down >= 0) {
      pass_.down = steps.down;
    }
    pass_.stop = steps.stop;
    pass_.compares = counted_.compares();
    pass_.writes = counted_.swaps();
    const Fault fault = faultOf(a, i, steps);
    if (fault != Fault::none) {
      fail(a, i, fault, steps);
    }
    if (passes_.size() == passes_.capacity()) {
      makeRoom(N, i);
    }
    passes_.push_back(pass_);
  }
  // The result of a compare the held value wins, in the recorder's order.
  [[nodiscard]] int movesOn() const { return movesOn_; }

  [[nodiscard]] const std::vector<PassRecord>& passes() const { return passes_; }
  // Empty when every pass's steps add up to what it counted.
  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  // What is wrong with a pass, the first of these that is: the steps told
  // not adding up to those counted; the won compares and the shifts not to
  // the places it moved; its compares not being won ones and then at most
  // one lost, short of the front; what it replays into not being what it
  // counted; the held value not where it went down.
  enum class Fault { none, toldNotCounted, wonNotMoved, stopNotLast, replayNotCounted, notHeld };

  // pass_ as passEnds() completed it, with the steps told.
  [[nodiscard]] EXPLORE_PASS_RECORD_INLINE Fault faultOf(const int* a, int i,
                                                         const PassSteps& steps) const {
    const long long comparesTold = static_cast<long long>(steps.won) + steps.lost;
    const long long writesTold = static_cast<long long>(steps.shifts) + steps.placements;
    const int moved = i - pass_.down;
    const bool stopped = pass_.stop != PassRecord::kReachedFront;
    if (comparesTold != pass_.compares || writesTold != pass_.writes) {
      return Fault::toldNotCounted;
    }
    if (steps.won != moved || steps.shifts != moved) {
      return Fault::wonNotMoved;
    }
    if (steps.lost > 1 || (steps.lost == 1 && steps.won != steps.wonAtLoss) ||
        stopped == (pass_.down == 0)) {
      return Fault::stopNotLast;
    }
    if (moved + (stopped ? 1 : 0) != pass_.compares ||
        (moved > 0 ? moved + 1 : 0) != pass_.writes) {
      return Fault::replayNotCounted;
    }
    return a[pass_.down] != pass_.held ? Fault::notHeld : Fault::none;
  }
  // Says what `fault` is, if no pass before was wrong.
  void fail(const int* a, int i, Fault fault, const PassSteps& steps);
  // Room for the passes: for every one of the sort at the first.
  void makeRoom(int N, int i);

  int movesOn_;
  std::vector<PassRecord> passes_;
  std::string problem_;
  PassRecord pass_;
  CountsSince counted_;  // since the pass began
  PassSteps steps_;      // told since the pass began
};

#undef EXPLORE_PASS_RECORD_INLINE

#endif  // EXPLORE_PASS_RECORD_H
