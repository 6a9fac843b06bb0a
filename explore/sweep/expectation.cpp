#include "expectation.h"

namespace {

// r^k by repeated squaring: plain multiplications, each rounded the same way
// by every IEEE machine, where std::pow may differ in its last bit.
double power(double r, int k) {
  double result = 1;
  for (double square = r; k > 0; k /= 2, square *= square) {
    if (k % 2 == 1) {
      result *= square;
    }
  }
  return result;
}

// r + r^2 + ... + r^(n-1) for r = u/m < 1, with 1 - r taken as (m-u)/m, which
// keeps its digits where r is close to 1.
double geometricSum(int u, int m, int n) {
  const double r = static_cast<double>(u) / m;
  return (r - power(r, n)) * m / (m - u);
}

}  // namespace

ExpectedCounts uniformDrawExpectation(int n, int m) {
  const double passes = n - 1;
  const double pairs = passes * n / 2;
  const double smaller = static_cast<double>(m - 1) / (2.0 * m);
  double reachFront = 0;  // sum over u = 1..m-1 of G(u/m)
  for (int u = 1; u < m; ++u) {
    reachFront += geometricSum(u, m, n);
  }
  ExpectedCounts expected;
  expected.compares = passes + smaller * pairs - reachFront / m;
  expected.swaps = expected.compares - passes / m;
  return expected;
}

ExpectedCounts expectationFor(Shape shape, int n, SortOrder order) {
  const double passes = n - 1;
  const double pairs = passes * n / 2;
  // The input that runs against the order: each value passes all before it.
  const Shape against = order == SortOrder::largestFirst ? Shape::ascending : Shape::descending;
  switch (shape) {
    case Shape::random:
      return uniformDrawExpectation(n, n);
    case Shape::few:
      return uniformDrawExpectation(n, kFewDistinct);
    case Shape::ascending:
    case Shape::descending:
      if (shape == against) {
        return {pairs, pairs + passes};
      }
      break;
    case Shape::equal:
      break;
  }
  return {passes, 0};
}
