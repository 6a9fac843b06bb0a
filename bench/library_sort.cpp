// The plainest program a user writes with the library: read integers from
// standard input, sort them with the counted sort, print them and what the
// sort cost. bench/explorer_sort_timing.py times insertion-sort-explore
// against it on the same values.
//   library-sort < values
#include <insertion_sort/counts_since.h>
#include <insertion_sort/sorting.h>

#include <iostream>
#include <vector>

int main() {
  std::vector<int> values;
  for (int value = 0; std::cin >> value;) {
    values.push_back(value);
  }
  const int N = static_cast<int>(values.size());
  const CountsSince counted;
  insertionSortDescending(values.data(), N, false);
  printArr(values.data(), N);
  std::cout << "compares " << counted.compares() << ", swaps " << counted.swaps() << '\n';
  return isDescending(values.data(), N) ? 0 : 1;
}
