// Runs the counted sort with its trace on and reads what every pass did off
// the trace and the counters, so that the picture shows what the sort really
// did rather than what a second implementation thinks it did.
#ifndef EXPLORE_PASS_CAPTURE_H
#define EXPLORE_PASS_CAPTURE_H

#include <string>
#include <vector>

#include "pass_record.h"

struct CapturedSort {
  std::vector<PassRecord> passes;  // one per pass, in order
  long long compares = 0;          // what the whole sort added to compareCount
  long long writes = 0;            // and to swapCount
  bool traceUnreadable = false;    // a trace line was not what the sort writes
  bool outputFailed = false;       // forwarding the trace to standard output failed
};

// Sorts a with insertionSortDescending(a, N, true) while std::cout writes
// into a reader of the trace. With showTrace the trace also goes on to the
// buffer std::cout had, which is put back afterwards either way; a failed
// write there leaves std::cout's badbit set, as writing directly would.
CapturedSort sortCapturingPasses(std::vector<int>& a, bool showTrace);

// Whether the records describe a sort of `input` into `sorted`: one record
// per pass, numbered from 1, each a full listing, the last one the result,
// and the per-pass compares and writes adding up to the sort's. Empty when
// they do, else what does not.
std::string checkPasses(const std::vector<int>& input, const std::vector<int>& sorted,
                        const CapturedSort& sort);

#endif  // EXPLORE_PASS_CAPTURE_H
