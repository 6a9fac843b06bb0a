// What insertion-sort-explore says after the results block: how far this
// input is from the sort's order, and the cheapest and dearest any input of
// its size can be. The figures and their labels; the command writes them.
#ifndef EXPLORE_INPUT_FIGURES_H
#define EXPLORE_INPUT_FIGURES_H

#include <vector>

#include "observed_sort.h"

// The input's inversions for the order: the pairs i < j with values[i] <
// values[j] largest first, values[i] > values[j] smallest first, the
// shifts the sort makes. Counted while merge-sorting a copy, in O(n log n),
// not by the sort itself.
long long countInversions(const std::vector<int>& values, SortOrder order);

// The label of the inversions' line, which says which pairs they are:
// "Inversions (pairs i < j with a[i] < a[j])" largest first, "... a[i] >
// a[j])" smallest first.
const char* inversionsLabel(SortOrder order);

// The fewest and most compares and writes any input of N values costs, the
// same in either order: input already in the order costs N - 1 compares and
// 0 writes, input strictly in the other order N(N-1)/2 compares and
// N(N-1)/2 + N - 1 writes.
struct CostBounds {
  long long fewestCompares = 0;
  long long mostCompares = 0;
  long long fewestWrites = 0;
  long long mostWrites = 0;
};
CostBounds costBounds(int N);

// The labels of the bounds' lines, as the transcript and its table of two
// runs write them.
constexpr const char* kFewestComparesLabel = "Fewest compares for N values";
constexpr const char* kMostComparesLabel = "Most compares for N values";
constexpr const char* kFewestSwapsLabel = "Fewest swaps for N values";
constexpr const char* kMostSwapsLabel = "Most swaps for N values";

#endif  // EXPLORE_INPUT_FIGURES_H
