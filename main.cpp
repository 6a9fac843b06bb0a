// Insertion sort practice: draws twelve values from 1 to 12, sorts them into
// non-increasing order with the counted insertion sort and reports its work.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "report.h"
#include "sorting.h"

int main() {
  constexpr int N = 12;
  int randomCase[N];

  std::cout << "Insertion Sort - Descending (Practice) \n";

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // The draws fill the array from the front, one rand() value each.
  for (int& value : randomCase) {
    // cppcheck-suppress useStlAlgorithm ; the loop says the order of the draws plainly
    value = std::rand() % N + 1;
  }

  std::cout << "\nOur original list of numbers (unsorted):" << std::endl;
  printArr(randomCase, N);

  insertionSortDescending(randomCase, N, false);

  std::cout << "\nOur Insertion Sorted numbers:" << std::endl;
  printArr(randomCase, N);

  printResults(N);

  printOrderCheck(randomCase, N);

  // A transcript that never reached its reader (a full disk, a closed
  // descriptor) is not a successful run. Once a write fails the stream stops
  // writing, so errno still tells why.
  if (!std::cout) {
    const int error = errno;
    std::fprintf(stderr, "insertion-sort-practice: cannot write standard output%s%s\n",
                 error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
    return 1;
  }
  return 0;
}
