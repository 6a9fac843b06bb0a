#include "input_figures.h"

#include <cstddef>
#include <iostream>

namespace {

// Sorts values[begin, end) into non-increasing order through scratch and
// returns the inversions within it.
long long mergeCounting(std::vector<int>& values, std::vector<int>& scratch, std::size_t begin,
                        std::size_t end) {
  if (end - begin < 2) {
    return 0;
  }
  const std::size_t middle = begin + (end - begin) / 2;
  long long inversions =
      mergeCounting(values, scratch, begin, middle) + mergeCounting(values, scratch, middle, end);
  std::size_t left = begin;
  std::size_t right = middle;
  std::size_t out = begin;
  while (left < middle && right < end) {
    if (values[right] > values[left]) {
      // It is larger than every left value not yet taken: one inversion each.
      inversions += static_cast<long long>(middle - left);
      scratch[out++] = values[right++];
    } else {
      scratch[out++] = values[left++];
    }
  }
  while (left < middle) {
    scratch[out++] = values[left++];
  }
  while (right < end) {
    scratch[out++] = values[right++];
  }
  for (std::size_t k = begin; k < end; ++k) {
    values[k] = scratch[k];
  }
  return inversions;
}

}  // namespace

long long countInversions(const std::vector<int>& values) {
  std::vector<int> copy = values;
  std::vector<int> scratch(values.size());
  return mergeCounting(copy, scratch, 0, copy.size());
}

CostBounds costBounds(int N) {
  CostBounds bounds;
  if (N < 2) {
    return bounds;
  }
  const long long n = N;  // N^2 outgrows an int above 46340
  bounds.fewestCompares = n - 1;
  bounds.mostCompares = n * (n - 1) / 2;
  bounds.fewestWrites = 0;
  bounds.mostWrites = n * (n - 1) / 2 + n - 1;
  return bounds;
}

void printInputFigures(const std::vector<int>& values) {
  const CostBounds bounds = costBounds(static_cast<int>(values.size()));
  std::cout << "Inversions (pairs i < j with a[i] < a[j]) = " << countInversions(values)
            << std::endl;
  std::cout << "Fewest compares for N values = " << bounds.fewestCompares << std::endl;
  std::cout << "Most compares for N values = " << bounds.mostCompares << std::endl;
  std::cout << "Fewest swaps for N values = " << bounds.fewestWrites << std::endl;
  std::cout << "Most swaps for N values = " << bounds.mostWrites << std::endl;
}
