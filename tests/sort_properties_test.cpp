// The sort against two independent references: the standard library's stable
// sort for the result, and the count oracle for the compares and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "count_oracle.h"
#include "shaped_input.h"
#include "sorting.h"

namespace {

// Sorts a copy and reports whether the result and counts match both references.
testing::AssertionResult sortsLikeTheReferences(const std::vector<int>& input) {
  std::vector<int> expected = input;
  std::stable_sort(expected.begin(), expected.end(), std::greater<>());
  const Counts expectedWork = expectedCounts(input);

  std::vector<int> a = input;
  // The counters are running totals shared by the whole process, so only the difference across
  // this one call belongs to `input`. The int subtraction needs them not to wrap in between; the
  // longest input here, 1000 values, adds at most 499500 compares and 500499 writes.
  const int compares0 = compareCount;
  const int swaps0 = swapCount;
  insertionSortDescending(a.data(), static_cast<int>(a.size()), false);
  const Counts work{compareCount - compares0, swapCount - swaps0};

  // isDescending() is held to the same result, so a wrong "no" from it on a correctly sorted array
  // fails here too.
  if (a == expected && work == expectedWork && isDescending(a.data(), static_cast<int>(a.size()))) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "input " << testing::PrintToString(input) << " gave " << testing::PrintToString(a)
         << " with " << work.compares << " compares and " << work.writes << " writes; expected "
         << testing::PrintToString(expected) << " with " << expectedWork.compares
         << " compares and " << expectedWork.writes << " writes";
}

TEST(InsertionSortPropertyTest, EveryShortSequenceOverFourValues) {
  constexpr int kAlphabet = 4;
  constexpr int kLongest = 7;
  for (int length = 0; length <= kLongest; ++length) {
    std::vector<int> digits(static_cast<std::size_t>(length), 0);
    // Counts through every sequence of `length` digits in base kAlphabet.
    for (;;) {
      // ASSERT stops at the first bad sequence, which keeps one defect from printing thousands of
      // failures.
      ASSERT_TRUE(sortsLikeTheReferences(digits));
      // Adds one with carry, digits[0] being the lowest place: {3, 3, 0} becomes {0, 0, 1}.
      std::size_t k = 0;
      while (k < digits.size() && digits[k] == kAlphabet - 1) {
        digits[k++] = 0;
      }
      // Every digit was 3 and has rolled over to 0, so this length is done. With length 0 this
      // holds at once, after the empty sequence was checked once.
      if (k == digits.size()) {
        break;
      }
      ++digits[k];
    }
  }
}

TEST(InsertionSortPropertyTest, EveryPermutationOfEightDistinctValues) {
  std::vector<int> values(8);
  // Gives -3 to 4 in ascending order, the first permutation. next_permutation() returns false only
  // on wrapping back to it, so starting elsewhere would skip some of the 8! = 40320 orders.
  std::iota(values.begin(), values.end(), -3);
  do {
    ASSERT_TRUE(sortsLikeTheReferences(values));
  } while (std::next_permutation(values.begin(), values.end()));
}

TEST(InsertionSortPropertyTest, MatrixOfSizesAndShapes) {
  const int sizes[] = {2, 3, 4, 5, 8, 13, 31, 64, 100, 257, 1000};
  std::mt19937 rng(12345);
  for (const Shape shape : kShapes) {
    for (const int n : sizes) {
      const std::vector<int> input = inputOf(shape, n, rng);
      SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << ", n = " << n);
      EXPECT_TRUE(sortsLikeTheReferences(input));
    }
  }
}

TEST(CountOracleTest, MatchesTheBoundsForOrderedInput) {
  // Already in order: n - 1 compares, no writes. Strictly increasing:
  // n(n-1)/2 compares and n(n-1)/2 + n - 1 writes.
  for (const long long n : {2LL, 12LL, 300LL}) {
    std::vector<int> increasing(static_cast<std::size_t>(n));
    std::iota(increasing.begin(), increasing.end(), 0);
    std::vector<int> decreasing(increasing.rbegin(), increasing.rend());
    EXPECT_EQ((Counts{n - 1, 0}), expectedCounts(decreasing));
    // For n = 12: 66 compares, and 66 shifts plus 11 placements, 77 writes.
    EXPECT_EQ((Counts{n * (n - 1) / 2, n * (n - 1) / 2 + n - 1}), expectedCounts(increasing));
  }
}

}  // namespace
