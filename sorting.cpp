#include "sorting.h"

#include <iostream>

// Marks a loop condition that nearly always holds, so that the compiler lays
// the loop out for going round; without it g++ guesses fewer than one round
// per pass and does not align the loop (the build aligns loops to 32 bytes:
// see CMakeLists.txt). A macro, because the hint has to sit on the branch
// itself. Kept here rather than in a header of its own so that this file and
// sorting.h are all another project needs; a compiler without the builtin
// just gets the plain condition. bench/sort_loop_layout.h gives the
// benchmarks' uncounted sort the same hint.
#if defined(__has_builtin)
#if __has_builtin(__builtin_expect_with_probability)
#define NEARLY_ALWAYS(condition) \
  (__builtin_expect_with_probability(static_cast<long>(condition), 1, 0.99) != 0)
#endif
#endif
#ifndef NEARLY_ALWAYS
#define NEARLY_ALWAYS(condition) (condition)
#endif

int compareCount = 0;
int swapCount = 0;

namespace {

// Counts in unsigned arithmetic, where going past INT_MAX is defined: the
// total wraps modulo 2^32 instead of being signed overflow, and within the
// range the result is the same. Converting back is modular in g++ and
// clang++ (and in C++20 by the standard). The same instructions as a signed
// add, so counting costs nothing more.
int countUp(int counter, unsigned amount) {
  return static_cast<int>(static_cast<unsigned>(counter) + amount);
}

}  // namespace

int compare(int a, int b) {
  compareCount = countUp(compareCount, 1U);
  if (a > b) {
    return 1;
  }
  if (a < b) {
    return -1;
  }
  return 0;
}

namespace {

void printPass(const int a[], int N, int i) {
  std::cout << "\nafter pass #" << i << " (" << i << " sorted items at left)" << std::endl;
  printArr(a, N);
}

// The sort, with the trace chosen at compile time. Without it the passes call
// nothing, and `a` being restrict-qualified (a valid array never overlaps the
// counters) lets the compiler keep both counts in registers for the whole sort
// instead of storing and reloading them around every element write; with it,
// they are stored before each listing. A pass adds its writes at once, when it
// puts its value down. The caller's `a` must be restrict-qualified too: g++
// drops the promise when it inlines this into a caller that doesn't make it.
template <bool Trace>
void sortPasses(int* __restrict a, int N) {
  for (int i = 1; i < N; ++i) {
    const int key = a[i];
    int* hole = a + i;  // where the held value would go if placed now
    // Where sorting takes time, the held value passes many placed values.
    while (NEARLY_ALWAYS(hole != a && compare(key, hole[-1]) == 1)) {
      *hole = hole[-1];
      --hole;
    }
    if (hole != a + i) {
      *hole = key;
      // The shifts and the placement.
      swapCount = countUp(swapCount, static_cast<unsigned>(a + i - hole) + 1U);
    }
    if constexpr (Trace) {
      printPass(a, N, i);
    }
  }
}

}  // namespace

void insertionSortDescending(int* __restrict a, int N, bool debug) {
  if (debug) {
    sortPasses<true>(a, N);
  } else {
    sortPasses<false>(a, N);
  }
}

void printArr(const int arr[], int N) {
  for (int k = 0; k < N; ++k) {
    std::cout << arr[k] << ", ";
  }
  std::cout << std::endl;
}

bool isDescending(const int arr[], int N) {
  for (int k = 0; k + 1 < N; ++k) {
    if (arr[k] < arr[k + 1]) {
      return false;
    }
  }
  return true;
}
