#include "report.h"

#include <cmath>
#include <iostream>

#include "sorting.h"

void printResults(int N) {
  const double logN = std::log2(N);
  const long long n = N;  // N^2 outgrows an int above 46340
  std::cout << "\nResults:" << std::endl;
  std::cout << "Number of elements (N) = " << N << std::endl;
  std::cout << "Log(N) = " << logN << std::endl;
  std::cout << "NLog(N) = " << N * logN << std::endl;
  std::cout << "N^2 = " << n * n << std::endl;
  std::cout << "(N-1)^2 = " << (n - 1) * (n - 1) << std::endl;
  std::cout << "N(N-1)/2 = " << n * (n - 1) / 2 << std::endl;
  std::cout << "Number of compares = " << compareCount << std::endl;
  std::cout << "Number of swaps = " << swapCount << std::endl;
}

void printOrderCheck(const int arr[], int N) {
  if (!isDescending(arr, N)) {
    std::cout << "\n ***** ERROR: it looks like that array is not in descending order!"
              << std::endl;
  }
}
