/*
 * Counts inversions with a merge sort on a copy and works out the cost bounds by formula. Each
 * merge adds the pairs that straddle its two halves, and the recursion has already counted those
 * inside them, so every pair is looked at in exactly one merge.
 */
#include "input_figures.h"

#include <cstddef>

#include "sort_order.h"

namespace {

// Sorts values[begin, end) into the order through scratch and returns the
// inversions within it.
long long mergeCounting(std::vector<int>& values, std::vector<int>& scratch, std::size_t begin,
                        std::size_t end, SortOrder order) {
  if (end - begin < 2) {
    return 0;
  }
  const std::size_t middle = begin + (end - begin) / 2;
  long long inversions = mergeCounting(values, scratch, begin, middle, order) +
                         mergeCounting(values, scratch, middle, end, order);
  std::size_t left = begin;
  std::size_t right = middle;
  std::size_t out = begin;
  while (left < middle && right < end) {
    // On a tie the left value goes first and nothing is counted. Smallest first, merging 2 5 with
    // 3 takes 2, then 3 ahead of 5: one inversion.
    if (comesBefore(values[right], values[left], order)) {
      // It comes before every left value not yet taken: one inversion each.
      inversions += static_cast<long long>(middle - left);
      scratch[out++] = values[right++];
    } else {
      scratch[out++] = values[left++];
    }
  }
  // These need no counting: the right values that passed them have already been added.
  while (left < middle) {
    scratch[out++] = values[left++];
  }
  while (right < end) {
    scratch[out++] = values[right++];
  }
  // The merge one level up reads its halves from values, so they must be sorted there.
  for (std::size_t k = begin; k < end; ++k) {
    values[k] = scratch[k];
  }
  return inversions;
}

}  // namespace

long long countInversions(const std::vector<int>& values, SortOrder order) {
  std::vector<int> copy = values;
  std::vector<int> scratch(values.size());
  return mergeCounting(copy, scratch, 0, copy.size(), order);
}

const char* inversionsLabel(SortOrder order) {
  return order == SortOrder::smallestFirst ? "Inversions (pairs i < j with a[i] > a[j])"
                                           : "Inversions (pairs i < j with a[i] < a[j])";
}

CostBounds costBounds(int N) {
  CostBounds bounds;
  // The zeros stand for N below 2; the formula would give -1 compares for N = 0.
  if (N < 2) {
    return bounds;
  }
  const long long n = N;  // N^2 outgrows an int above 46340
  bounds.fewestCompares = n - 1;
  bounds.mostCompares = n * (n - 1) / 2;
  bounds.fewestWrites = 0;
  // The last n - 1 are the keys' own writes, one per pass: for n = 4, 6 shifts and 3 placements
  // make 9.
  bounds.mostWrites = n * (n - 1) / 2 + n - 1;
  return bounds;
}
