#include "pass_record.h"

#include <string>

#include "counts_since.h"
#include "sort_order.h"

namespace {

// "<how> C compares and W writes but counted c and w", c and w the pass's.
std::string countsOtherThanCounted(const char* how, long long compares, long long writes,
                                   const PassRecord& pass) {
  return how + std::to_string(compares) + " compares and " + std::to_string(writes) +
         " writes but counted " + std::to_string(pass.compares) + " and " +
         std::to_string(pass.writes);
}

}  // namespace

void PassRecorder::passBegins(int i, int key) {
  pass_ = PassRecord();
  pass_.pass = i;
  pass_.held = key;
  pass_.down = i;
  counted_ = CountsSince();
  won_ = 0;
  lost_ = 0;
  shifts_ = 0;
  placements_ = 0;
  wonAfterLoss_ = false;
}

void PassRecorder::compared(int /*j*/, int /*value*/, int result) {
  if (result == movesOnResult(order_)) {
    ++won_;
    wonAfterLoss_ = wonAfterLoss_ || lost_ > 0;
    return;
  }
  ++lost_;
  pass_.stop = result;
}

void PassRecorder::shifted(int /*j*/) { ++shifts_; }

void PassRecorder::placed(int j) {
  pass_.down = j;
  ++placements_;
}

void PassRecorder::passEnds(const int* a, int /*N*/, int i) {
  pass_.compares = counted_.compares();
  pass_.writes = counted_.swaps();
  const long long comparesTold = won_ + lost_;
  const long long writesTold = shifts_ + placements_;
  const long long moved = i - pass_.down;
  const bool stopped = pass_.stop != PassRecord::kReachedFront;
  const long long compares = moved + (stopped ? 1 : 0);
  const long long writes = moved > 0 ? moved + 1 : 0;
  if (comparesTold != pass_.compares || writesTold != pass_.writes) {
    fail(i, countsOtherThanCounted("reported ", comparesTold, writesTold, pass_));
  } else if (won_ != moved || shifts_ != moved) {
    fail(i, "won " + std::to_string(won_) + " compares and shifted " + std::to_string(shifts_) +
                " values but moved " + std::to_string(moved) + " places");
  } else if (lost_ > 1 || wonAfterLoss_ || stopped == (pass_.down == 0)) {
    fail(i, "did not stop once, at its last compare, short of the front");
  } else if (compares != pass_.compares || writes != pass_.writes) {
    fail(i, countsOtherThanCounted("replays into ", compares, writes, pass_));
  } else if (a[pass_.down] != pass_.held) {
    fail(i, "held " + std::to_string(pass_.held) + " but left " + std::to_string(a[pass_.down]) +
                " where it went down");
  }
  passes_.push_back(pass_);
}

void PassRecorder::fail(int i, const std::string& what) {
  if (problem_.empty()) {
    problem_ = "pass " + std::to_string(i) + " " + what;
  }
}
