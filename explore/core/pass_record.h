// What one pass of the counted sort did, as the sort reported it to the
// explorer's PassRecorder (sort_watch.h).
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
