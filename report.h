// The results block: the counts of the run's one sort beside reference
// figures for its N, as both programs print it after the sorted listing.
#ifndef REPORT_H
#define REPORT_H

// Writes the block for N elements with the counters as they stand: an empty
// line, "Results:", then N, log2 N, N log2 N, N^2, (N-1)^2, N(N-1)/2 and the
// two counts, one per line. Exact for every N of int.
void printResults(int N);

#endif  // REPORT_H
