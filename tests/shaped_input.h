// Test inputs of the shapes a sorting test suite runs every size through:
// random over all of int, already in non-increasing order, increasing, all
// equal, and few distinct values.
#ifndef INSERTION_SORT_TESTS_SHAPED_INPUT_H
#define INSERTION_SORT_TESTS_SHAPED_INPUT_H

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <random>
#include <vector>

enum class Shape { random, nonIncreasing, increasing, allEqual, fewDistinct };

inline constexpr Shape kShapes[] = {Shape::random, Shape::nonIncreasing, Shape::increasing,
                                    Shape::allEqual, Shape::fewDistinct};

// n values of `shape`, drawn from `rng`.
inline std::vector<int> inputOf(Shape shape, int n, std::mt19937& rng) {
  std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
  std::uniform_int_distribution<int> few(-1, 2);
  std::vector<int> input(static_cast<std::size_t>(n));
  std::generate(input.begin(), input.end(), [&] {
    return shape == Shape::fewDistinct ? few(rng) : shape == Shape::allEqual ? 7 : any(rng);
  });
  if (shape == Shape::nonIncreasing) {
    std::sort(input.begin(), input.end(), std::greater<>());
  } else if (shape == Shape::increasing) {
    std::sort(input.begin(), input.end());
  }
  return input;
}

#endif  // INSERTION_SORT_TESTS_SHAPED_INPUT_H
