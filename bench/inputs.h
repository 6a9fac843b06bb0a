// Input shapes the benchmarks sort: the explorer's own shapes, made by its
// generator (explore/core/generate.h), so that a benchmark sorts exactly
// what `insertion-sort-explore --size N --shape SHAPE --seed K` shows.
#ifndef BENCH_INPUTS_H
#define BENCH_INPUTS_H

#include <cstdint>
#include <vector>

#include "generate.h"

struct ShapeInfo {
  const char* name;  // as --shape names it
  Shape shape;
  // Already in order for the sort: one compare and no write per pass.
  bool linear;
};

// The explorer's shapes, in the order of its --help.
inline const ShapeInfo kShapes[] = {
    {shapeName(Shape::random), Shape::random, false},
    {shapeName(Shape::descending), Shape::descending, true},
    {shapeName(Shape::ascending), Shape::ascending, false},
    {shapeName(Shape::equal), Shape::equal, true},
    {shapeName(Shape::few), Shape::few, false},
};

// The most either counter can grow in one sort of n values of this shape.
inline long long countBound(Shape shape, long long n) {
  const bool inOrder = shape == Shape::descending || shape == Shape::equal;
  return inOrder ? n - 1 : n * (n - 1) / 2 + n - 1;
}

// The same seed for every size and shape, so every run sorts the same data.
inline std::vector<int> makeInput(Shape shape, int n, std::uint32_t seed = 20261220) {
  return generateValues(n, shape, seed);
}

#endif  // BENCH_INPUTS_H
