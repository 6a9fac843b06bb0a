#include "sort_watch.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "sort_order.h"
#include "step_words.h"

namespace {

// Starts at 1, so an empty list still gives a usable width. A minus sign counts: -12 is three
// wide.
std::size_t widestValue(const std::vector<int>& values) {
  std::size_t widest = 1;
  for (const int value : values) {
    widest = std::max(widest, std::to_string(value).size());
  }
  return widest;
}

}  // namespace

StepNarration::StepNarration(std::ostream& out, const std::vector<int>& values, SortOrder order)
    : out_(out),
      order_(order),
      column_(totalsColumn(widestValue(values), std::to_string(values.size()).size(), order)) {}

void StepNarration::opening(std::size_t count) {
  out_ << '\n'
       << (count == 1 ? stepTemplate(StepWord::nothingToSort, order_) : kSwapMeaning) << '\n';
}

void StepNarration::passBegins(int i, int key) {
  finishCompare();
  pass_ = i;
  key_ = key;
  passSwaps0_ = counted_.swaps();
  shifts_ = 0;
  out_ << '\n' << stepText(StepWord::passHeading, {i, key, 0, i + 1}, order_) << '\n';
}

void StepNarration::compared(int j, int value, int result) {
  finishCompare();
  if (result == movesOnResult(order_)) {
    // Told as one step with the shift it causes, once that is reported.
    comparePending_ = true;
    pendingValue_ = value;
    return;
  }
  // Without a shift the key never left its place and "stays"; after one or more it "stops".
  const bool moved = shifts_ > 0;
  const StepWord word = result == 0 ? (moved ? StepWord::stopsEqual : StepWord::staysEqual)
                                    : (moved ? StepWord::stopsSmaller : StepWord::staysSmaller);
  // The key rests just right of index j, at j + 1, which is place j + 2 counted from 1.
  step(stepText(word, {pass_, key_, value, j + 2}, order_), passSwaps0_ + shifts_);
}

void StepNarration::shifted(int /*j*/) {
  // Cleared first, or the next event would tell this compare a second time.
  comparePending_ = false;
  ++shifts_;
  step(stepText(StepWord::movesRight, {pass_, key_, pendingValue_, 0}, order_),
       passSwaps0_ + shifts_);
}

void StepNarration::placed(int j) {
  finishCompare();
  step(stepText(StepWord::goesDown, {pass_, key_, 0, j + 1}, order_), counted_.swaps());
}

void StepNarration::passEnds(const int* /*a*/, int /*N*/, int /*i*/) { finishCompare(); }

// The line is made whole, then written at once: standard output, kept in
// step with the C library's, costs a call into it for every piece written.
void StepNarration::step(const std::string& words, long long swaps) {
  std::string line = "  " + words;
  line.append(line.size() < column_ ? column_ - line.size() : 1, ' ');
  line += totalsText(counted_.compares(), swaps);
  line += '\n';
  out_.write(line.data(), static_cast<std::streamsize>(line.size()));
}

// A won compare whose shift was never reported is still told, as it was
// counted: with no write to go with it.
void StepNarration::finishCompare() {
  if (comparePending_) {
    comparePending_ = false;
    step(stepText(StepWord::movesRight, {pass_, key_, pendingValue_, 0}, order_),
         passSwaps0_ + shifts_);
  }
}

// `a` is restrict-qualified, which g++ keeps only as far as every function
// that passes the array on makes the same promise (insertionSortObserved()),
// so that swapCount stays in a register for the whole block too; the
// compares are counted in a register whatever the promise (observed_sort.h).
void sortPassesUntold(SortOrder order, int* __restrict a, int N, int first, int last) {
  SortObserver none;
  if (order == SortOrder::smallestFirst) {
    insertionSortPasses<SortOrder::smallestFirst>(a, N, first, last, none);
  } else {
    insertionSortPasses<SortOrder::largestFirst>(a, N, first, last, none);
  }
}

PassListing::PassListing(std::ostream& out) : out_(out) {}

// Made whole and written at once, as a step's line is: written piece by
// piece, the calls into the C library for each value and each separator
// were about four fifths of the time of --trace (perf, 1000 values).
void PassListing::passEnds(const int* a, int N, int i) {
  std::string text = "\nafter pass " + std::to_string(i) + ": " + std::to_string(i + 1) +
                     " values sorted at left\n";
  char digits[std::numeric_limits<int>::digits10 + 2];  // a sign and every digit
  for (int k = 0; k < N; ++k) {
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, a[k]);
    text.append(digits, written.ptr);
    text += ", ";
  }
  text += '\n';
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}
