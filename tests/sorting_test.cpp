#include "sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "counts_since.h"
#include "stdout_capture.h"

namespace {

// The counters only grow, so each test measures what its own calls added.
struct CounterDelta {
  int compares0 = compareCount;
  int swaps0 = swapCount;
  [[nodiscard]] int compares() const { return compareCount - compares0; }
  [[nodiscard]] int swaps() const { return swapCount - swaps0; }
};

TEST(CompareTest, ReturnsTheSignAndCountsEveryCall) {
  struct Case {
    int a;
    int b;
    int expected;
  };
  const Case cases[] = {
      {5, 5, 0},
      {2, 1, 1},
      {-3, 4, -1},
      {INT_MIN, INT_MAX, -1},
      {INT_MAX, INT_MIN, 1},
      {INT_MIN, INT_MIN, 0},
      {INT_MAX, INT_MAX - 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "compare(" << c.a << ", " << c.b << ")");
    const CounterDelta delta;
    EXPECT_EQ(c.expected, compare(c.a, c.b));
    EXPECT_EQ(1, delta.compares());
    EXPECT_EQ(0, delta.swaps());
  }
}

TEST(InsertionSortTest, SortsIntoNonIncreasingOrderWithExactCounts) {
  struct Case {
    const char* what;
    std::vector<int> input;
    std::vector<int> expected;
    int compares;
    int swaps;
  };
  const Case cases[] = {
      {"empty", {}, {}, 0, 0},
      {"one value", {5}, {5}, 0, 0},
      {"two in order", {2, 1}, {2, 1}, 1, 0},
      {"two reversed: one shift, one placement", {1, 2}, {2, 1}, 1, 2},
      {"first pass still, second to the front", {2, 1, 3}, {3, 2, 1}, 3, 3},
      {"second pass stops against the front value", {3, 1, 2}, {3, 2, 1}, 3, 2},
      {"already non-increasing", {9, 7, 7, 3, 1}, {9, 7, 7, 3, 1}, 4, 0},
      {"all equal", {4, 4, 4, 4}, {4, 4, 4, 4}, 3, 0},
      {"equal values do not pass each other", {2, 2, 1, 3}, {3, 2, 2, 1}, 5, 4},
      {"strictly increasing, the worst case",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
       66,
       77},
      {"the extremes of int", {INT_MIN, INT_MAX, 0, -1}, {INT_MAX, 0, -1, INT_MIN}, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> a = c.input;
    const CounterDelta delta;
    const StdoutCapture out;
    insertionSortDescending(a.data(), static_cast<int>(a.size()), false);
    EXPECT_EQ(c.expected, a);
    EXPECT_EQ(c.compares, delta.compares());
    EXPECT_EQ(c.swaps, delta.swaps());
    EXPECT_EQ("", out.text());
  }
}

TEST(InsertionSortTest, CountsOfNothingOrLessLeaveEverythingAlone) {
  for (const int N : {1, 0, -1, INT_MIN}) {
    SCOPED_TRACE(testing::Message() << "N = " << N);
    std::vector<int> a = {3, 1, 2};
    const CounterDelta delta;
    const StdoutCapture out;
    insertionSortDescending(a.data(), N, true);
    EXPECT_EQ((std::vector<int>{3, 1, 2}), a);
    EXPECT_EQ(0, delta.compares());
    EXPECT_EQ(0, delta.swaps());
    EXPECT_EQ("", out.text());
  }
}

TEST(InsertionSortTest, TouchesOnlyTheFirstNElements) {
  std::vector<int> a = {1, 2, 3, 0, 99};
  insertionSortDescending(a.data(), 3, false);
  EXPECT_EQ((std::vector<int>{3, 2, 1, 0, 99}), a);
}

TEST(InsertionSortTest, CountersAccumulateAcrossSorts) {
  const CounterDelta delta;
  std::vector<int> first = {2, 1, 3};
  insertionSortDescending(first.data(), 3, false);
  std::vector<int> second = {1, 2};
  insertionSortDescending(second.data(), 2, false);
  EXPECT_EQ(3 + 1, delta.compares());
  EXPECT_EQ(3 + 2, delta.swaps());
}

TEST(InsertionSortTest, TraceListsTheArrayAfterEveryPass) {
  std::vector<int> a = {2, 1, 3};
  const CounterDelta delta;
  const StdoutCapture out;
  insertionSortDescending(a.data(), 3, true);

  const std::string line2 = "after pass #1 (1 sorted items at left)\n";
  const std::string line3 = "2, 1, 3, \n";
  const std::string line5 = "after pass #2 (2 sorted items at left)\n";
  const std::string line6 = "3, 2, 1, \n";
  EXPECT_EQ("\n" + line2 + line3 + "\n" + line5 + line6, out.text());
  // The empty lines come from the text that opens each trace line and are not
  // flushed on their own; every other line is flushed as it ends.
  const std::size_t end2 = 1 + line2.size();
  const std::size_t end3 = end2 + line3.size();
  const std::size_t end5 = end3 + 1 + line5.size();
  const std::size_t end6 = end5 + line6.size();
  EXPECT_EQ((std::vector<std::size_t>{end2, end3, end5, end6}), out.flushes());
  // Tracing changes neither the result nor the counts.
  EXPECT_EQ((std::vector<int>{3, 2, 1}), a);
  EXPECT_EQ(3, delta.compares());
  EXPECT_EQ(3, delta.swaps());
}

// Starts the counters where a case wants them and puts back what they held, so
// that the other tests still count from the process's own totals.
class CountersTest : public testing::Test {
 protected:
  ~CountersTest() override {
    compareCount = savedCompares_;
    swapCount = savedSwaps_;
  }

 private:
  int savedCompares_ = compareCount;
  int savedSwaps_ = swapCount;
};

// Past INT_MAX the counts wrap modulo 2^32 and are never signed overflow,
// which the sanitizer build would stop at.
TEST_F(CountersTest, WrapPastIntMaxAndStayExactUpToIt) {
  struct Case {
    const char* what;
    int compares0;
    int swaps0;
    std::vector<int> input;
    int compares;
    int swaps;
  };
  const Case cases[] = {
      // 1 compare, no write.
      {"compares one past", INT_MAX, 7, {2, 1}, INT_MIN, 7},
      // 6 compares and 9 writes.
      {"both past", INT_MAX - 2, INT_MAX - 2, {1, 2, 3, 4}, INT_MIN + 3, INT_MIN + 6},
      // 1 compare, and 2 writes in the one placement.
      {"up to it, and past it", INT_MAX - 1, INT_MAX - 1, {1, 2}, INT_MAX, INT_MIN},
      // A total of 2^32 reads 0 again.
      {"round to zero", -1, -2, {1, 2}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    compareCount = c.compares0;
    swapCount = c.swaps0;
    std::vector<int> a = c.input;
    insertionSortDescending(a.data(), static_cast<int>(a.size()), false);
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end(), std::greater<>()));
    EXPECT_EQ(c.compares, compareCount);
    EXPECT_EQ(c.swaps, swapCount);
  }
}

// CountsSince gives what was counted since it was made, also when the
// counters wrap in between, where subtracting them as int would be signed
// overflow (the sanitizer build stops at that).
TEST_F(CountersTest, CountsSinceStaysExactAcrossTheWrap) {
  struct Case {
    const char* what;
    int compares0;
    int swaps0;
  };
  const Case cases[] = {
      {"from zero", 0, 0},
      {"compares wrap", INT_MAX - 2, 0},
      {"writes wrap", 0, INT_MAX},
      {"both wrap", INT_MAX, INT_MAX - 5},
      {"both already past", INT_MIN, -20},
      {"round to zero", -1, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    compareCount = c.compares0;
    swapCount = c.swaps0;
    const CountsSince counted;
    // Ascending is the worst case: 5 * 4 / 2 compares, as many shifts and
    // 4 placements.
    int a[] = {1, 2, 3, 4, 5};
    insertionSortDescending(a, 5, false);
    EXPECT_EQ(10, counted.compares());
    EXPECT_EQ(14, counted.swaps());
  }
}

#if defined(INSERTION_SORT_UNDER_UBSAN)
using CountersDeathTest = CountersTest;

// Why CountsSince is there: the counters taken as int and subtracted, as
// one would at first, overflow once they have wrapped in between.
TEST_F(CountersDeathTest, SubtractingThemAsIntAcrossTheWrapOverflows) {
  compareCount = INT_MAX - 2;
  const int compares0 = compareCount;
  int a[] = {1, 2, 3, 4, 5};
  insertionSortDescending(a, 5, false);
  EXPECT_DEATH(
      {
        const volatile int compares = compareCount - compares0;
        static_cast<void>(compares);
      },
      "signed integer overflow");
}
#endif

TEST(PrintArrTest, WritesEveryValueWithASeparatorThenAFlushedLineEnd) {
  struct Case {
    std::vector<int> values;
    std::string expected;
  };
  const Case cases[] = {
      {{12, 7, 7, 1}, "12, 7, 7, 1, \n"},
      {{5}, "5, \n"},
      {{}, "\n"},
      {{-3, 0, INT_MIN, INT_MAX}, "-3, 0, -2147483648, 2147483647, \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const CounterDelta delta;
    const StdoutCapture out;
    printArr(c.values.data(), static_cast<int>(c.values.size()));
    EXPECT_EQ(c.expected, out.text());
    EXPECT_EQ((std::vector<std::size_t>{c.expected.size()}), out.flushes());
    EXPECT_EQ(0, delta.compares());
    EXPECT_EQ(0, delta.swaps());
  }
}

TEST(PrintArrTest, NegativeCountWritesOnlyTheLineEnd) {
  const int values[] = {1, 2};
  const StdoutCapture out;
  printArr(values, -2);
  EXPECT_EQ("\n", out.text());
}

TEST(IsDescendingTest, AcceptsNonIncreasingOrderOnly) {
  struct Case {
    std::vector<int> values;
    bool expected;
  };
  const Case cases[] = {
      {{3, 2, 1}, true},
      {{3, 3, 3}, true},
      {{5}, true},
      {{}, true},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2}, true},
      {{INT_MAX, 0, INT_MIN}, true},
      {{1, 2}, false},
      {{5, 4, 4, 6}, false},
      {{1, 3, 2}, false},
      {{INT_MIN, INT_MAX}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values));
    const CounterDelta delta;
    EXPECT_EQ(c.expected, isDescending(c.values.data(), static_cast<int>(c.values.size())));
    EXPECT_EQ(0, delta.compares());
    EXPECT_EQ(0, delta.swaps());
  }
}

TEST(IsDescendingTest, LooksOnlyAtTheFirstNElements) {
  const int values[] = {3, 2, 1, 100};
  EXPECT_TRUE(isDescending(values, 3));
  EXPECT_FALSE(isDescending(values, 4));
  EXPECT_TRUE(isDescending(values, -1));
}

}  // namespace
