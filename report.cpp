#include "report.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "sorting.h"

namespace {

// Room for any double in either form: 1.79769e+308 is 12 characters, and
// in full a figure of this block stays below 2^31 * 31, eleven digits.
constexpr std::size_t kFigureRoom = 32;
struct Figure {
  char text[kFigureRoom];
};

// The figure as a stream writes a double by default (%g, six significant
// digits), unless that comes out in scientific notation and the whole
// number is asked for instead.
Figure figure(double x, LargeFigures large) {
  Figure shown{};
  std::snprintf(shown.text, sizeof shown.text, "%g", x);
  if (large == LargeFigures::whole && std::strchr(shown.text, 'e') != nullptr) {
    std::snprintf(shown.text, sizeof shown.text, "%.0f", x);
  }
  return shown;
}

}  // namespace

void printResults(int N, LargeFigures large) { printResults(N, compareCount, swapCount, large); }

void printResults(int N, long long compares, long long swaps, LargeFigures large) {
  const double logN = std::log2(N);
  const long long n = N;  // N^2 outgrows an int above 46340
  std::cout << "\nResults:" << std::endl;
  std::cout << "Number of elements (N) = " << N << std::endl;
  std::cout << "Log(N) = " << figure(logN, large).text << std::endl;
  std::cout << "NLog(N) = " << figure(N * logN, large).text << std::endl;
  std::cout << "N^2 = " << n * n << std::endl;
  std::cout << "(N-1)^2 = " << (n - 1) * (n - 1) << std::endl;
  std::cout << "N(N-1)/2 = " << n * (n - 1) / 2 << std::endl;
  std::cout << "Number of compares = " << compares << std::endl;
  std::cout << "Number of swaps = " << swaps << std::endl;
}

void printOrderCheck(const int arr[], int N) {
  if (!isDescending(arr, N)) {
    std::cout << "\n ***** ERROR: it looks like that array is not in descending order!"
              << std::endl;
  }
}
