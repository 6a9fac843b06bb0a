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
#ifndef EXPLORE_EXPECTATION_H
#define EXPLORE_EXPECTATION_H

#include "generate.h"

struct ExpectedCounts {
  double compares = 0;
  double swaps = 0;
};

// The average counts of sorting n values (1 <= n <= 65535) drawn independently
// and uniformly from 1..m (m >= 1).
ExpectedCounts uniformDrawExpectation(int n, int m);

// The average counts of sorting the values generateValues(n, shape, seed)
// gives, over all seeds: for the fixed shapes, their counts.
ExpectedCounts expectationFor(Shape shape, int n);

#endif  // EXPLORE_EXPECTATION_H
