// What one pass of the counted sort did, as insertion-sort-explore reads it
// off the sort's own trace and counters.
#ifndef EXPLORE_PASS_RECORD_H
#define EXPLORE_PASS_RECORD_H

#include <vector>

struct PassRecord {
  int pass = 0;            // i: the pass held the value that stood at index i
  int landedAt = 0;        // where that value was put down (== pass when it did not move)
  long long compares = 0;  // compares this pass made
  long long writes = 0;    // element writes this pass made
  std::vector<int> after;  // the whole array once the pass was over
};

#endif  // EXPLORE_PASS_RECORD_H
