#include "page_record.h"

#include <algorithm>

#include "counts_since.h"

PageRange pageRange(const std::vector<int>& values) {
  PageRange range;
  if (!values.empty()) {
    const auto ends = std::minmax_element(values.begin(), values.end());
    range.lowest = std::min(range.lowest, *ends.first);
    range.highest = std::max(range.highest, *ends.second);
  }
  return range;
}

void PageRecorder::passBegins(int i, int key) {
  pass_ = PagePass();
  pass_.held = key;
  pass_.down = i;
  counted_ = CountsSince();
  won_ = 0;
  shifts_ = 0;
  lost_ = 0;
  wonAfterLoss_ = false;
}

void PageRecorder::compared(int /*j*/, int /*value*/, int result) {
  if (result == 1) {
    ++won_;
    wonAfterLoss_ = wonAfterLoss_ || lost_ > 0;
    return;
  }
  ++lost_;
  pass_.stop = result;
}

void PageRecorder::shifted(int /*j*/) { ++shifts_; }

void PageRecorder::placed(int j) { pass_.down = j; }

void PageRecorder::passEnds(const int* a, int /*N*/, int i) {
  const long long moved = i - pass_.down;
  const bool stopped = pass_.stop != PagePass::kReachedFront;
  const long long compares = moved + (stopped ? 1 : 0);
  const long long writes = moved > 0 ? moved + 1 : 0;
  if (won_ != moved || shifts_ != moved) {
    fail(i, "won " + std::to_string(won_) + " compares and shifted " + std::to_string(shifts_) +
                " values but moved " + std::to_string(moved) + " places");
  } else if (lost_ > 1 || wonAfterLoss_ || stopped == (pass_.down == 0)) {
    fail(i, "did not stop once, at its last compare, short of the front");
  } else if (compares != counted_.compares() || writes != counted_.swaps()) {
    fail(i, "replays into " + std::to_string(compares) + " compares and " + std::to_string(writes) +
                " writes but counted " + std::to_string(counted_.compares()) + " and " +
                std::to_string(counted_.swaps()));
  } else if (a[pass_.down] != pass_.held) {
    fail(i, "held " + std::to_string(pass_.held) + " but left " + std::to_string(a[pass_.down]) +
                " where it went down");
  }
  passes_.push_back(pass_);
}

void PageRecorder::fail(int i, const std::string& what) {
  if (problem_.empty()) {
    problem_ = "pass " + std::to_string(i) + " " + what;
  }
}
