// The two orders the explorer sorts into (SortOrder, observed_sort.h): their
// names, what each one's compares mean, and the one sort in either, chosen
// when the program runs. Header only: the page's module uses it as it is.
#ifndef EXPLORE_SORT_ORDER_H
#define EXPLORE_SORT_ORDER_H

#include <algorithm>
#include <iterator>
#include <string>

#include "observed_sort.h"

// Both, in the order --order's help and the page list them.
constexpr SortOrder kSortOrders[] = {SortOrder::largestFirst, SortOrder::smallestFirst};

// "largest-first", "smallest-first": as --order and the page's data name them.
inline const char* orderName(SortOrder order) {
  return order == SortOrder::smallestFirst ? "smallest-first" : "largest-first";
}

// The order `name` names; false if it names none.
inline bool parseOrder(const std::string& name, SortOrder& order) {
  const auto* const found = std::find_if(std::begin(kSortOrders), std::end(kSortOrders),
                                         [&](SortOrder known) { return name == orderName(known); });
  if (found == std::end(kSortOrders)) {
    return false;
  }
  order = *found;
  return true;
}

// The names, separated by ", ", for messages.
inline std::string orderNames() {
  return std::string(orderName(SortOrder::largestFirst)) + ", " +
         orderName(SortOrder::smallestFirst);
}

// "largest first", "smallest first": as a sentence says it.
inline const char* orderWords(SortOrder order) {
  return order == SortOrder::smallestFirst ? "smallest first" : "largest first";
}

inline SortOrder otherOrder(SortOrder order) {
  return order == SortOrder::smallestFirst ? SortOrder::largestFirst : SortOrder::smallestFirst;
}

// What compare(key, neighbour) returns when the held value moves on past its
// neighbour: 1 (key is greater) largest first, -1 (key is smaller) smallest
// first. Any other result stops it.
inline int movesOnResult(SortOrder order) { return order == SortOrder::smallestFirst ? -1 : 1; }

// Whether `a` comes before `b` in the order, strictly: the pairs (i, j),
// i < j, where this holds of a[j] and a[i] are the input's inversions.
inline bool comesBefore(int a, int b, SortOrder order) {
  return order == SortOrder::smallestFirst ? a < b : a > b;
}

// Whether a[0..N-1] is in the order: non-increasing largest first,
// non-decreasing smallest first.
inline bool isInOrder(const int* a, int N, SortOrder order) {
  for (int k = 1; k < N; ++k) {
    if (comesBefore(a[k], a[k - 1], order)) {
      return false;
    }
  }
  return true;
}

// Passes first to last - 1 of the counted sort of a[0..N-1] into `order`
// (insertionSortPasses(), observed_sort.h), told to `observer`: the one loop,
// with the order fixed at compile time in each branch.
template <class Observer>
void sortPassesInOrder(SortOrder order, int* a, int N, int first, int last, Observer& observer) {
  if (order == SortOrder::smallestFirst) {
    insertionSortPasses<SortOrder::smallestFirst>(a, N, first, last, observer);
  } else {
    insertionSortPasses<SortOrder::largestFirst>(a, N, first, last, observer);
  }
}

// The counted sort of a[0..N-1] into `order`, told to `observer`: passes 1
// to N - 1.
template <class Observer>
void sortInOrder(SortOrder order, int* a, int N, Observer& observer) {
  sortPassesInOrder(order, a, N, 1, N, observer);
}

#endif  // EXPLORE_SORT_ORDER_H
