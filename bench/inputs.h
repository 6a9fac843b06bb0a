// Input shapes the benchmarks sort, made the same way for every tool.
#ifndef BENCH_INPUTS_H
#define BENCH_INPUTS_H

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

enum class Shape { random, nonIncreasing, nonDecreasing, allEqual, fewDistinct };

struct ShapeInfo {
  const char* name;
  Shape shape;
  // Already in order for the sort: one compare and no write per pass.
  bool linear;
};

inline constexpr ShapeInfo kShapes[] = {
    {"random", Shape::random, false},
    {"non_increasing", Shape::nonIncreasing, true},
    {"non_decreasing", Shape::nonDecreasing, false},
    {"all_equal", Shape::allEqual, true},
    {"few_distinct", Shape::fewDistinct, false},
};

// The most either counter can grow in one sort of n values of this shape.
inline long long countBound(Shape shape, long long n) {
  const bool inOrder = shape == Shape::nonIncreasing || shape == Shape::allEqual;
  return inOrder ? n - 1 : n * (n - 1) / 2 + n - 1;
}

// The same seed for every size and shape, so every run sorts the same data.
inline std::vector<int> makeInput(Shape shape, int n, std::uint32_t seed = 20261220) {
  std::mt19937 rng(seed);
  std::vector<int> values(static_cast<std::size_t>(n));
  switch (shape) {
    case Shape::random: {
      std::uniform_int_distribution<int> any(std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max());
      std::generate(values.begin(), values.end(), [&] { return any(rng); });
      break;
    }
    case Shape::nonIncreasing:
    case Shape::nonDecreasing: {
      std::uniform_int_distribution<int> any(-1000000, 1000000);
      std::generate(values.begin(), values.end(), [&] { return any(rng); });
      std::sort(values.begin(), values.end(), std::greater<>());
      if (shape == Shape::nonDecreasing) {
        std::reverse(values.begin(), values.end());
      }
      break;
    }
    case Shape::allEqual:
      std::fill(values.begin(), values.end(), 7);
      break;
    case Shape::fewDistinct: {
      std::uniform_int_distribution<int> few(1, 4);
      std::generate(values.begin(), values.end(), [&] { return few(rng); });
      break;
    }
  }
  return values;
}

#endif  // BENCH_INPUTS_H
