// The doubling experiment: the counted sort on R fresh inputs of each shape at
// sizes FROM, 2*FROM, 4*FROM, ... up to TO, with the fewest, mean and most
// compares and swaps per size beside their exact expectation (expectation.h),
// as an aligned table or as CSV.
//
// Reproducible: every draw's values come from generateValues() with a seed of
// its own, derived from the sweep's seed K, the shape, the size and the
// draw's number alone (see drawSeed), so the same K gives the same values, and
// the same output, on every machine, and a size or shape reads the same
// whichever range or other shapes it is swept with.
#ifndef EXPLORE_SWEEP_H
#define EXPLORE_SWEEP_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "expectation.h"
#include "generate.h"

// The five shapes in the order --help lists them, which --shape all sweeps.
std::vector<Shape> allShapes();

// Reads "FROM..TO" (1 <= FROM <= TO <= 65535) into from and to. Returns ""
// or the problem in the words of an error line, naming the token:
// "'8..4' (--sweep) starts above its end".
std::string parseSweepRange(const std::string& text, int& from, int& to);

// Reads the number of draws per size, 1 to INT_MAX; returns "" or the problem.
std::string parseRepeat(const std::string& text, int& repeat);

// FROM, 2*FROM, 4*FROM, ... while at most TO.
std::vector<int> sweepSizes(int from, int to);

// The seed of draw `draw` (0, 1, ...) of n values of the shape: the first
// word std::seed_seq{K, S, n, draw} generates, where S is the shape's place in
// allShapes() (random 0 ... few 4). std::seed_seq's algorithm is fixed by the
// C++ standard, so this is the same everywhere.
std::uint32_t drawSeed(std::uint32_t sweepSeed, Shape shape, int n, int draw);

// What the draws of one shape and size cost. Each sort's counts are taken as
// differences of the counters in unsigned arithmetic, exact for one sort of
// up to 65535 values however far the totals have grown (see sorting.h).
struct SweepRow {
  Shape shape = Shape::random;
  int n = 0;
  int repeat = 0;
  std::uint32_t comparesMin = 0;
  std::uint32_t comparesMax = 0;
  std::uint32_t swapsMin = 0;
  std::uint32_t swapsMax = 0;
  double comparesMean = 0;
  double swapsMean = 0;
  ExpectedCounts expected;
};

// Sorts `repeat` draws of n values of the shape with the counted sort; calls
// afterDraw(draws done so far) after each, if given.
SweepRow measureSize(Shape shape, int n, int repeat, std::uint32_t sweepSeed,
                     const std::function<void(int)>& afterDraw = {});

// A mean or an expectation as the table, the CSV and the growth picture
// write it: with three decimals, "2016.000".
std::string meanText(double value);

// The CSV: one header line, then one line per row, means and expectations
// with three decimals:
// shape,n,repeat,compares_min,compares_mean,compares_max,swaps_min,swaps_mean,
// swaps_max,compares_expected,swaps_expected
std::string sweepCsv(const std::vector<SweepRow>& rows);

// The table for a terminal: a block per shape, in the order of the rows, each
// with a line that says what the shape draws, a heading and one aligned line
// per size, the last column the doubling ratio of the mean compares (this
// size's over the size before; "-" where there is none).
std::string sweepTable(const std::vector<SweepRow>& rows);

#endif  // EXPLORE_SWEEP_H
