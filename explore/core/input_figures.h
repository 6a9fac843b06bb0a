// What insertion-sort-explore prints after the results block: how far this
// input is from the sort's order, and the cheapest and dearest any input of
// its size can be.
#ifndef EXPLORE_INPUT_FIGURES_H
#define EXPLORE_INPUT_FIGURES_H

#include <vector>

// The pairs i < j with values[i] < values[j]: the shifts the sort makes.
// Counted while merge-sorting a copy, in O(n log n), not by the sort itself.
long long countInversions(const std::vector<int>& values);

// The fewest and most compares and writes any input of N values costs:
// input already in non-increasing order costs N - 1 compares and 0 writes,
// strictly increasing input N(N-1)/2 compares and N(N-1)/2 + N - 1 writes.
struct CostBounds {
  long long fewestCompares = 0;
  long long mostCompares = 0;
  long long fewestWrites = 0;
  long long mostWrites = 0;
};
CostBounds costBounds(int N);

// Writes the inversions and the bounds, one "Label = value" line each.
void printInputFigures(const std::vector<int>& values);

#endif  // EXPLORE_INPUT_FIGURES_H
