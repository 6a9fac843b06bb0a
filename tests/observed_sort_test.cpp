// The sort that reports its steps: what it reports must replay, step by step,
// into what it did to the array, and add up to what it counted, in either
// order; and the pass trace, one observer of it, must read as it always has.
#include "observed_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "count_oracle.h"
#include "shaped_input.h"
#include "sorting.h"
#include "stdout_capture.h"
#include "transcript_text.h"

namespace {

// Replays every reported step on a copy of the input, checking as it goes
// that each one fits what came before: compares walk left from the held
// value's place and see the value the replay holds there, a shift follows
// only a compare the held value won, a placement only a move.
class Replay : public SortObserver {
 public:
  explicit Replay(std::vector<int> input, SortOrder order = SortOrder::largestFirst)
      : a_(std::move(input)), won_(order == SortOrder::largestFirst ? 1 : -1) {}

  void passBegins(int i, int key) {
    expect(!inPass_, "a pass began inside another");
    expect(i == pass_ + 1, "pass " + std::to_string(i) + " after pass " + std::to_string(pass_));
    expect(key == a_.at(static_cast<std::size_t>(i)),
           "pass " + std::to_string(i) + " holds " + std::to_string(key) + ", not a[i]");
    inPass_ = true;
    pass_ = i;
    key_ = key;
    hole_ = i;
    lastWon_ = false;
  }
  void compared(int j, int value, int result) {
    ++compares_;
    expect(inPass_ && !lastWon_, "a compare where none was due");
    expect(j == hole_ - 1,
           "compare with a[" + std::to_string(j) + "], the hole being at " + std::to_string(hole_));
    expect(value == a_.at(static_cast<std::size_t>(j)), "compare with the wrong value");
    expect(result == (key_ > value ? 1 : key_ < value ? -1 : 0), "compare's result");
    lastWon_ = result == won_;
  }
  void shifted(int j) {
    ++writes_;
    expect(lastWon_ && j == hole_ - 1, "a shift no compare called for");
    a_.at(static_cast<std::size_t>(j) + 1) = a_.at(static_cast<std::size_t>(j));
    hole_ = j;
    lastWon_ = false;
  }
  void placed(int j) {
    ++writes_;
    expect(j == hole_ && j < pass_, "a placement where the value did not go");
    a_.at(static_cast<std::size_t>(j)) = key_;
    placed_ = true;
  }
  void passEnds(const int* a, int N, int i) {
    expect(inPass_ && i == pass_ && !lastWon_, "a pass ended out of turn");
    expect(placed_ || hole_ == i, "a pass that moved its value never put it down");
    expect(std::vector<int>(a, a + N) == a_,
           "after pass " + std::to_string(i) + ", the array is not what the steps make of it");
    inPass_ = false;
    placed_ = false;
  }

  [[nodiscard]] const std::vector<int>& array() const { return a_; }
  [[nodiscard]] Counts told() const { return {compares_, writes_}; }
  [[nodiscard]] const std::string& problem() const { return problem_; }
  [[nodiscard]] int passes() const { return pass_; }

 private:
  void expect(bool holds, const std::string& what) {
    if (!holds && problem_.empty()) {
      problem_ = what;
    }
  }

  std::vector<int> a_;
  int won_;  // the result of a compare that moves the held value on
  std::string problem_;
  int pass_ = 0;
  int key_ = 0;
  int hole_ = 0;
  bool inPass_ = false;
  bool lastWon_ = false;
  bool placed_ = false;
  long long compares_ = 0;
  long long writes_ = 0;
};

struct Case {
  const char* what;
  std::vector<int> input;
};

const Case kCases[] = {
    {"the worked example", {7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8}},
    {"the listing example", {5, 3, 9, 1, 7, 2, 12, 8, 4, 6, 11, 10}},
    {"a pass that stays, then one to the front", {2, 1, 3}},
    {"empty", {}},
    {"one value", {4}},
    {"already in order", {9, 7, 7, 3, 1}},
    {"reversed, the worst case", {1, 2, 3, 4, 5, 6, 7, 8}},
    {"all equal", {6, 6, 6, 6}},
    {"duplicates keep their order", {2, 2, 1, 3, 2}},
    {"negatives", {-3, 0, -3, 7, 0, -1}},
    {"the ends of int", {INT_MIN, INT_MAX, 0, INT_MIN, INT_MAX, -1}},
};

TEST(ObservedSortTest, StepsReplayToTheSortedArrayAndAddUpToTheCounts) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<int> a = c.input;
    Replay replay(c.input);
    const int compares0 = compareCount;
    const int swaps0 = swapCount;
    insertionSortObserved(a.data(), static_cast<int>(a.size()), replay);
    const Counts counted{compareCount - compares0, swapCount - swaps0};

    EXPECT_EQ("", replay.problem());
    EXPECT_EQ(a, replay.array());
    std::vector<int> sorted = c.input;
    std::stable_sort(sorted.begin(), sorted.end(), std::greater<>());
    EXPECT_EQ(sorted, a);
    EXPECT_EQ(expectedCounts(c.input), counted);
    EXPECT_EQ(counted, replay.told());
    EXPECT_EQ(c.input.empty() ? 0 : static_cast<int>(c.input.size()) - 1, replay.passes());
  }
}

// The sort in the order given at run time, as the explorer calls it.
template <class Observer>
void sortIn(SortOrder order, std::vector<int>& a, Observer& observer) {
  if (order == SortOrder::smallestFirst) {
    insertionSortObserved<SortOrder::smallestFirst>(a.data(), static_cast<int>(a.size()), observer);
  } else {
    insertionSortObserved(a.data(), static_cast<int>(a.size()), observer);
  }
}

// Sorted smallest first, the held value moves on past every greater value:
// input in non-decreasing order costs n - 1 compares and no write, strictly
// decreasing input n(n-1)/2 compares and n(n-1)/2 + n - 1 writes.
TEST(ObservedSortTest, SmallestFirstCountsWhatTheInputSays) {
  struct Counted {
    const char* what;
    std::vector<int> input;
    std::vector<int> sorted;
    Counts counts;
  };
  const Counted cases[] = {
      // Pass by pass (compares, writes): 3 passes 7 to the front (1, 2); 12
      // stays (1, 0); 3 passes 12 and 7, stops at 3 (3, 3); 9 passes 12 (2,
      // 2); 1 passes all five to the front (5, 6); 7 passes 12 and 9 (3, 3);
      // 10 passes 12 (2, 2); 5 passes 7, 12, 9, 7 and 10 (6, 6); 12 stays
      // (1, 0); 2 passes all but 1 (10, 10); 8 passes 12, 9, 10, 12 (5, 5).
      {"the worked example",
       {7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8},
       {1, 2, 3, 3, 5, 7, 7, 8, 9, 10, 12, 12},
       {39, 39}},
      {"descending, the worst case: 8 * 7 / 2 compares, 28 + 7 writes",
       {8, 7, 6, 5, 4, 3, 2, 1},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {28, 35}},
      {"ascending, the best: n - 1 compares, no write",
       {1, 2, 3, 4, 5, 6, 7, 8},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {7, 0}},
      {"non-decreasing with repeats: no write", {1, 1, 2, 2, 2, 9}, {1, 1, 2, 2, 2, 9}, {5, 0}},
      {"all equal: one compare a pass", {6, 6, 6, 6}, {6, 6, 6, 6}, {3, 0}},
      // 1 passes 2 to the front (1, 2); 3 stays against 2 (1, 0).
      {"a pass to the front, then one that stays", {2, 1, 3}, {1, 2, 3}, {2, 2}},
      // 1 passes 5 to the front (1, 2); 5 stays against 5 (1, 0); 4 passes
      // both 5s, stops at 1 (3, 3); 1 passes 5, 5, 4, stops at 1 (4, 4).
      {"equal values stop it", {5, 1, 5, 4, 1}, {1, 1, 4, 5, 5}, {9, 9}},
      {"one value", {4}, {4}, {0, 0}},
      {"empty", {}, {}, {0, 0}},
      {"the ends of int", {INT_MAX, INT_MIN, 0}, {INT_MIN, 0, INT_MAX}, {3, 4}},
  };
  for (const Counted& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> a = c.input;
    Replay replay(c.input, SortOrder::smallestFirst);
    const int compares0 = compareCount;
    const int swaps0 = swapCount;
    insertionSortObserved<SortOrder::smallestFirst>(a.data(), static_cast<int>(a.size()), replay);
    EXPECT_EQ(c.sorted, a);
    EXPECT_EQ(c.counts, (Counts{compareCount - compares0, swapCount - swaps0}));
    EXPECT_EQ("", replay.problem());
    EXPECT_EQ(c.counts, replay.told());
  }
}

// Every sequence of up to seven values over three, in both orders: the steps
// replay into the array, which a stable sort of the standard library gives,
// and the counts are the oracle's.
TEST(ObservedSortTest, EveryShortSequenceSortsAsTheOracleSaysInEitherOrder) {
  for (const SortOrder order : {SortOrder::largestFirst, SortOrder::smallestFirst}) {
    for (std::size_t n = 0; n <= 7; ++n) {
      std::vector<int> input(n, 0);
      for (;;) {
        SCOPED_TRACE(testing::PrintToString(input) +
                     (order == SortOrder::largestFirst ? " largest first" : " smallest first"));
        std::vector<int> a = input;
        Replay replay(input, order);
        const int compares0 = compareCount;
        const int swaps0 = swapCount;
        sortIn(order, a, replay);
        std::vector<int> sorted = input;
        stableSortInOrder(sorted.begin(), sorted.end(), order);
        ASSERT_EQ(sorted, a);
        ASSERT_EQ("", replay.problem());
        ASSERT_EQ(expectedCounts(input, order),
                  (Counts{compareCount - compares0, swapCount - swaps0}));
        ASSERT_EQ(replay.told(), (Counts{compareCount - compares0, swapCount - swaps0}));
        std::size_t k = 0;
        while (k < n && input[k] == 2) {
          input[k++] = 0;
        }
        if (k == n) {
          break;
        }
        ++input[k];
      }
    }
  }
}

TEST(ObservedSortTest, TraceReadsAsTheArrayAfterEveryPass) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string expected;
    int pass = 0;
    for (const std::vector<int>& after : arraysAfterPasses(c.input)) {
      ++pass;
      expected += "\nafter pass #" + std::to_string(pass) + " (" + std::to_string(pass) +
                  " sorted items at left)\n" + listing(after);
    }
    std::vector<int> a = c.input;
    const StdoutCapture out;
    insertionSortDescending(a.data(), static_cast<int>(a.size()), true);
    EXPECT_EQ(expected, out.text());
  }
}

// The counts an observer sees while the sort runs: compareCount up to date
// at every compare, swapCount at every placement and pass end.
TEST(ObservedSortTest, CountersAreCurrentWhereTheHeaderSaysSo) {
  struct Watch : SortObserver {
    int compares0 = compareCount;
    int swaps0 = swapCount;
    std::vector<int> input;
    std::vector<std::string> seen;
    void compared(int /*j*/, int /*value*/, int /*result*/) {
      seen.push_back("c" + std::to_string(compareCount - compares0));
    }
    void placed(int /*j*/) { seen.push_back("p" + std::to_string(swapCount - swaps0)); }
    void passEnds(const int* /*a*/, int /*N*/, int i) {
      seen.push_back("e" + std::to_string(i) + ":" + std::to_string(swapCount - swaps0));
    }
  };
  std::vector<int> a = {2, 1, 3};
  Watch watch;
  insertionSortObserved(a.data(), 3, watch);
  // Pass 1: one compare, nothing moves. Pass 2: two compares won, two shifts,
  // then the placement: 3 writes in all.
  EXPECT_EQ((std::vector<std::string>{"c1", "e1:0", "c2", "c3", "p3", "e2:3"}), watch.seen);

  // Told nothing while a pass compares, an observer finds the pass's
  // compares counted by its placement and its end.
  struct PassWatch : SortObserver {
    int compares0 = compareCount;
    std::vector<std::string> seen;
    void passBegins(int i, int /*key*/) {
      seen.push_back("b" + std::to_string(i) + ":" + std::to_string(compareCount - compares0));
    }
    void placed(int /*j*/) { seen.push_back("p" + std::to_string(compareCount - compares0)); }
    void passEnds(const int* /*a*/, int /*N*/, int i) {
      seen.push_back("e" + std::to_string(i) + ":" + std::to_string(compareCount - compares0));
    }
  };
  a = {2, 1, 3};
  PassWatch passWatch;
  insertionSortObserved(a.data(), 3, passWatch);
  EXPECT_EQ((std::vector<std::string>{"b1:0", "e1:1", "b2:1", "p3", "e2:3"}), passWatch.seen);
}

// Told of every compare and shift, so that the loop counts each compare as
// it is made.
struct ToldEachStep : SortObserver {
  long long compares = 0;
  void compared(int /*j*/, int /*value*/, int /*result*/) { ++compares; }
  void shifted(int /*j*/) {}  // hidden too: told every step
};

struct Sorted {
  std::vector<int> array;
  Counts counts;
};

template <class Sort>
Sorted sortedBy(std::vector<int> a, const Sort& sort) {
  const int compares0 = compareCount;
  const int swaps0 = swapCount;
  sort(a.data(), static_cast<int>(a.size()));
  return Sorted{a, Counts{compareCount - compares0, swapCount - swaps0}};
}

std::vector<int> complements(std::vector<int> values) {
  std::transform(values.begin(), values.end(), values.begin(), [](int value) { return ~value; });
  return values;
}

// The library's sort of `input` into `order`: smallest first, its sort of
// the values' complements (~v reverses the order of every int, INT_MIN and
// INT_MAX included), complemented back.
Sorted librarySorted(const std::vector<int>& input, SortOrder order) {
  const auto library = [](int* a, int N) { insertionSortDescending(a, N, false); };
  if (order == SortOrder::largestFirst) {
    return sortedBy(input, library);
  }
  Sorted sorted = sortedBy(complements(input), library);
  sorted.array = complements(sorted.array);
  return sorted;
}

template <class Observer>
void observedSort(SortOrder order, int* a, int N, Observer& observer) {
  if (order == SortOrder::smallestFirst) {
    insertionSortObserved<SortOrder::smallestFirst>(a, N, observer);
  } else {
    insertionSortObserved(a, N, observer);
  }
}

// Passes of a few at a time, told to nothing, as the explorer's plain sort
// runs them.
void sortInPieces(SortOrder order, int* a, int N) {
  constexpr int kPiece = 7;  // passes
  SortObserver nothing;
  for (int first = 1; first < N; first += kPiece) {
    const int last = std::min(N, first + kPiece);
    if (order == SortOrder::smallestFirst) {
      insertionSortPasses<SortOrder::smallestFirst>(a, N, first, last, nothing);
    } else {
      insertionSortPasses(a, N, first, last, nothing);
    }
  }
}

// However the sort is watched, it does the same: told nothing (the
// library's loop, which counts a pass's compares in a register), told every
// compare and shift (counting each as it is made), and run in pieces of a
// few passes, as the explorer runs its plain sort, each gives the array,
// compares and writes of the library's insertionSortDescending(), on sizes
// and shapes in both orders; and the counts are the oracle's.
TEST(ObservedSortTest, EveryWayOfWatchingSortsAndCountsAsTheLibraryDoes) {
  const int sizes[] = {0, 1, 2, 3, 5, 8, 31, 64, 257, 1000};
  std::mt19937 rng(20261220);
  for (const SortOrder order : {SortOrder::largestFirst, SortOrder::smallestFirst}) {
    for (const Shape shape : kShapes) {
      for (const int n : sizes) {
        const std::vector<int> input = inputOf(shape, n, rng);
        SCOPED_TRACE(testing::Message()
                     << (order == SortOrder::largestFirst ? "largest" : "smallest")
                     << " first, shape " << static_cast<int>(shape) << ", n = " << n);
        const Sorted library = librarySorted(input, order);
        ASSERT_EQ(expectedCounts(input, order), library.counts);

        SortObserver none;
        const Sorted untold =
            sortedBy(input, [&](int* a, int N) { observedSort(order, a, N, none); });
        EXPECT_EQ(library.array, untold.array);
        EXPECT_EQ(library.counts, untold.counts);

        ToldEachStep told;
        const Sorted eachStep =
            sortedBy(input, [&](int* a, int N) { observedSort(order, a, N, told); });
        EXPECT_EQ(library.array, eachStep.array);
        EXPECT_EQ(library.counts, eachStep.counts);
        EXPECT_EQ(library.counts.compares, told.compares);

        const Sorted inPieces =
            sortedBy(input, [order](int* a, int N) { sortInPieces(order, a, N); });
        EXPECT_EQ(library.array, inPieces.array);
        EXPECT_EQ(library.counts, inPieces.counts);
      }
    }
  }
}

}  // namespace

namespace {

// Observers that throw from the `nth` call (counting from 1) of one kind of
// step. Only that call may throw, the rest are SortObserver's, noexcept: the
// sort must see that one of the two calls inside a pass may throw, whichever
// it is.
enum class Step { compared, shifted, placed };

struct Stopped {};

class Countdown {
 public:
  explicit Countdown(int nth) : left_(nth) {}
  void tick() {
    if (--left_ == 0) {
      throw Stopped{};
    }
  }

 private:
  int left_;
};

struct ThrowsAtACompare : SortObserver {
  Countdown countdown;
  void compared(int /*j*/, int /*value*/, int /*result*/) { countdown.tick(); }
};

struct ThrowsAtAShift : SortObserver {
  Countdown countdown;
  void shifted(int /*j*/) { countdown.tick(); }
};

struct ThrowsAtAPlacement : SortObserver {
  Countdown countdown;
  void placed(int /*j*/) { countdown.tick(); }
};

// Sorts `a` with an observer that throws from the `nth` call of `step`.
void sortThrowingAt(Step step, int nth, std::vector<int>& a) {
  const int N = static_cast<int>(a.size());
  switch (step) {
    case Step::compared: {
      ThrowsAtACompare observer{{}, Countdown(nth)};
      insertionSortObserved(a.data(), N, observer);
      break;
    }
    case Step::shifted: {
      ThrowsAtAShift observer{{}, Countdown(nth)};
      insertionSortObserved(a.data(), N, observer);
      break;
    }
    case Step::placed: {
      ThrowsAtAPlacement observer{{}, Countdown(nth)};
      insertionSortObserved(a.data(), N, observer);
      break;
    }
  }
}

TEST(ObservedSortTest, AnObserverThatThrowsLeavesTheValuesWholeAndTheWritesCounted) {
  // {1, 2, 3}: pass 1 compares 2 with 1, shifts 1 and puts 2 down (2 writes);
  // pass 2 compares 3 with 1, shifts it, compares 3 with 2, shifts it and puts
  // 3 down (3 writes).
  struct Throw {
    const char* what;
    Step step;
    int nth;
    std::vector<int> array;
    Counts counts;
  };
  const Throw cases[] = {
      {"at pass 1's shift: 2 put down in the hole", Step::shifted, 1, {2, 1, 3}, {1, 2}},
      {"at pass 1's placement: already down", Step::placed, 1, {2, 1, 3}, {1, 2}},
      {"at pass 2's first compare: nothing moved yet", Step::compared, 2, {2, 1, 3}, {2, 2}},
      {"at pass 2's first shift: 3 put down where 1 was", Step::shifted, 2, {2, 3, 1}, {2, 4}},
      {"at pass 2's second compare, after a shift", Step::compared, 3, {2, 3, 1}, {3, 4}},
  };
  for (const Throw& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> a = {1, 2, 3};
    const int compares = compareCount;
    const int swaps = swapCount;
    EXPECT_THROW(sortThrowingAt(c.step, c.nth, a), Stopped);
    EXPECT_EQ(c.array, a);
    EXPECT_EQ(c.counts, (Counts{compareCount - compares, swapCount - swaps}));
  }
}

}  // namespace
