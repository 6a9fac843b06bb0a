#include "sorting.h"

#include <iostream>

int compareCount = 0;
int swapCount = 0;

int compare(int a, int b) {
  ++compareCount;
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

}  // namespace

// `a` is restrict-qualified: a valid array never overlaps the counters, and
// saying so lets the compiler keep both counts in registers through the loop
// instead of storing and reloading them around every element write. For the
// same reason a pass adds its writes at once, when it puts its value down.
void insertionSortDescending(int* __restrict a, int N, bool debug) {
  for (int i = 1; i < N; ++i) {
    const int key = a[i];
    int j = i - 1;  // the left neighbour the held value is compared with
    while (j >= 0 && compare(key, a[j]) == 1) {
      a[j + 1] = a[j];
      --j;
    }
    if (j + 1 != i) {
      a[j + 1] = key;
      swapCount += i - j;  // i - j - 1 shifts and the placement
    }
    if (debug) {
      printPass(a, N, i);
    }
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
