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

void insertionSortDescending(int a[], int N, bool debug) {
  for (int i = 1; i < N; ++i) {
    const int key = a[i];
    int j = i;
    while (j > 0 && compare(key, a[j - 1]) == 1) {
      a[j] = a[j - 1];
      ++swapCount;
      --j;
    }
    if (j != i) {
      a[j] = key;
      ++swapCount;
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
