// The results block: the counts of the run's one sort beside reference
// figures for its N, as both programs print it after the sorted listing, and
// the order check both print after their figures.
#ifndef REPORT_H
#define REPORT_H

// How log2 N and N log2 N are written: with six significant digits either
// way, as the practice program always has; from a million up, either in
// scientific notation as the stream does by default ("1.04856e+06") or in
// full, rounded to a whole number ("1048559").
enum class LargeFigures { scientific, whole };

// Writes the block for N elements with the counters as they stand: an empty
// line, "Results:", then N, log2 N, N log2 N, N^2, (N-1)^2, N(N-1)/2 and the
// two counts, one per line. Exact for every N of int.
void printResults(int N, LargeFigures large = LargeFigures::scientific);
// The same with the counts of one sort given, for a program that sorts more
// than once and measures each sort from a mark (counts_since.h).
void printResults(int N, long long compares, long long swaps, LargeFigures large);

// Writes an empty line and " ***** ERROR: it looks like that array is not in
// descending order!" unless arr[0..N-1] is in non-increasing order; nothing
// when it is.
void printOrderCheck(const int arr[], int N);

#endif  // REPORT_H
