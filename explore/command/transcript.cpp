/*
 * Prints the input's figures and the order check to standard output, taking the numbers and labels
 * from the core and choosing only the wording that depends on the order.
 */
#include "transcript.h"

#include <iostream>

#include "input_figures.h"
#include "report.h"
#include "sort_order.h"

void printInputFigures(int N, long long inversions, SortOrder order) {
  // For N = 5 the bounds are 4 and 10 compares, 0 and 14 swaps.
  const CostBounds bounds = costBounds(N);
  std::cout << inversionsLabel(order) << " = " << inversions << std::endl;
  std::cout << kFewestComparesLabel << " = " << bounds.fewestCompares << std::endl;
  std::cout << kMostComparesLabel << " = " << bounds.mostCompares << std::endl;
  std::cout << kFewestSwapsLabel << " = " << bounds.fewestWrites << std::endl;
  std::cout << kMostSwapsLabel << " = " << bounds.mostWrites << std::endl;
}

void printOrderCheck(const std::vector<int>& sorted, SortOrder order) {
  const int N = static_cast<int>(sorted.size());
  if (order == SortOrder::largestFirst) {
    // The pointer and count select another overload, the practice program's own check, so this is
    // no recursion.
    printOrderCheck(sorted.data(), N);
  } else if (!isInOrder(sorted.data(), N, order)) {
    std::cout << "\n ***** ERROR: it looks like that array is not in ascending order!" << std::endl;
  }
}
