// The exact average compares and swaps of the counted sort over a generated
// draw: what a sweep's means should come out near.
//
// How it is worked out. Pass i (i = 1..n-1) holds a[i] and passes the earlier
// values strictly smaller than it; with passed_i of them it makes
//   passed_i + 1 compares, or passed_i when it passes all i (it reaches the front),
//   passed_i + 1 writes, or none when it passes nothing.
// For values drawn independently and uniformly from 1..m the average of each
// term follows by linearity, pair by pair and pass by pass:
//   - each earlier value is strictly smaller with probability p = (m-1)/(2m)
//     (two draws differ with probability (m-1)/m, and then either is the
//     smaller one), so E[passed_i] = i*p;
//   - a[i] = v passes all i earlier values with probability ((v-1)/m)^i and
//     none of them with probability ((m-v+1)/m)^i.
// Summed over the passes, with G(r) = r + r^2 + ... + r^(n-1):
//   E[compares] = (n-1) + p*n(n-1)/2 - (1/m) * sum over u = 1..m-1 of G(u/m)
//   E[swaps]    = E[compares] - (n-1)/m
// (the second because, pass by pass, "passes nothing" is 1/m more likely than
// "passes everything"). The random shape draws from 1..n (m = n), few from
// 1..4; for n = 12 random values that is 39.5677 compares and 38.6510 swaps.
// The fixed shapes cost the same every time: descending and equal n-1
// compares and no swaps, ascending n(n-1)/2 compares and n(n-1)/2 + n-1 swaps.
//
// Sorted smallest first, pass i passes the earlier values strictly greater
// than a[i] instead. Ascending and descending input swap places: ascending is
// already in order (n-1 compares, no swaps) and descending the worst case. A
// uniform draw costs the same on average as largest first: v -> m+1-v maps
// the draws from 1..m one to one onto themselves, each as likely as the other,
// and turns every "strictly greater" into "strictly smaller", so the counts
// of sorting a draw smallest first are those of sorting its mirror image
// largest first. Equal values stop the held value either way, so the equal
// shape costs n-1 compares and no swaps in both orders.
#ifndef EXPLORE_EXPECTATION_H
#define EXPLORE_EXPECTATION_H

#include "generate.h"
#include "observed_sort.h"

struct ExpectedCounts {
  double compares = 0;
  double swaps = 0;
};

// The average counts of sorting n values (1 <= n <= 65535) drawn independently
// and uniformly from 1..m (m >= 1).
ExpectedCounts uniformDrawExpectation(int n, int m);

// The average counts of sorting the values generateValues(n, shape, seed)
// gives, over all seeds, in the order given: for the fixed shapes, their counts.
ExpectedCounts expectationFor(Shape shape, int n, SortOrder order = SortOrder::largestFirst);

#endif  // EXPLORE_EXPECTATION_H
