// The doubling experiment: the counted sort on R fresh inputs of each shape at
// sizes FROM, 2*FROM, 4*FROM, ... up to TO, with the fewest, mean and most
// compares and swaps per size beside their exact expectation (expectation.h),
// as an aligned table or as CSV, sorted largest first or smallest first.
//
// Reproducible: every draw's values come from generateValues() with a seed of
// its own, derived from the sweep's seed K, the shape, the size and the
// draw's number alone (see drawSeed), so the same K gives the same values, and
// the same output, on every machine, and a size or shape reads the same
// whichever range or other shapes it is swept with. The order changes what
// the draws cost, not which values are drawn.
//
// No files, terminals or streams: the program runs a sweep whole
// (command/sweep_command.cpp), the page's module a slice at a time between
// the frames it draws (page/module/sweep_module.cpp), with the same code.
#ifndef EXPLORE_SWEEP_H
#define EXPLORE_SWEEP_H

#include <cstdint>
#include <string>
#include <vector>

#include "expectation.h"
#include "generate.h"
#include "observed_sort.h"
#include "sort_order.h"

// The five shapes in the order --help lists them, which --shape all sweeps.
std::vector<Shape> allShapes();

// Reads "FROM..TO" (1 <= FROM <= TO <= 65535) into from and to. Returns ""
// or the problem in the words of an error line, naming the token:
// "'8..4' (--sweep) starts above its end".
std::string parseSweepRange(const std::string& text, int& from, int& to);

// Reads the number of draws per size, 1 to `most` (INT_MAX at the terminal);
// returns "" or the problem. `mostWhy` follows the limit in the message when
// the number is above it, as ", the most the page draws".
std::string parseRepeat(const std::string& text, int& repeat);
std::string parseRepeat(const std::string& text, int most, const std::string& mostWhy, int& repeat);

// Reads the shapes of a sweep, "all" or one shape's name; "" or the problem.
std::string parseSweepShapes(const std::string& text, std::vector<Shape>& shapes);

// Reads a seed as --seed takes it, 0 to 4294967295, for a run and a sweep
// alike; "" or the problem.
std::string parseSweepSeed(const std::string& text, std::uint32_t& seed);

// Reads an order's name (sort_order.h) as --order takes it, for a run and a
// sweep alike; "" or the problem, in the program's words.
std::string parseSortOrder(const std::string& text, SortOrder& order);

// FROM, 2*FROM, 4*FROM, ... while at most TO.
std::vector<int> sweepSizes(int from, int to);

// The seed of draw `draw` (0, 1, ...) of n values of the shape: the first
// word std::seed_seq{K, S, n, draw} generates, where S is the shape's place in
// allShapes() (random 0 ... few 4). std::seed_seq's algorithm is fixed by the
// C++ standard, so this is the same everywhere.
std::uint32_t drawSeed(std::uint32_t sweepSeed, Shape shape, int n, int draw);

// What a sweep is to do.
struct SweepPlan {
  int from = 1;
  int to = 1;
  int repeat = 1;
  std::vector<Shape> shapes = {Shape::random};
  std::uint32_t seed = 0;
  SortOrder order = SortOrder::largestFirst;
};

// The sweep's options as the command line writes them, to run it again:
// "--sweep 8..4096 --shape all --repeat 10 --seed 7", the seed only where a
// shape draws with it, and " --order smallest-first" after it for that order.
std::string sweepOptions(const SweepPlan& plan);

// The lines the table starts with: the title, the options, what the figures
// are, and an empty line.
std::string sweepHeading(const SweepPlan& plan);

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

// A sweep under way, done a draw at a time or a bounded piece at a time; the
// pieces stop only between passes of a sort, and what they count adds up to
// what the whole sorts count. The rows of the sizes finished so far can be
// read at any moment, so a sweep stopped early keeps them.
class SweepRun {
 public:
  explicit SweepRun(SweepPlan plan);

  // Sorts the next draw whole (one that step() left part way is begun again:
  // its values are drawn again, the same). False once there is nothing left
  // to do.
  bool sortDraw();
  // Sorts on for about `budget` compares: at least one pass, and past the
  // budget by less than one pass (a draw's values are counted as n compares
  // of work). False once there is nothing left to do.
  bool step(std::uint64_t budget);

  [[nodiscard]] bool done() const { return shapeAt_ >= plan_.shapes.size(); }
  [[nodiscard]] const SweepPlan& plan() const { return plan_; }
  [[nodiscard]] const std::vector<SweepRow>& rows() const { return rows_; }
  // Where it has got to: the shape and size under way, and how many of their
  // draws are done (the last shape and size once it is done).
  [[nodiscard]] Shape shape() const;
  [[nodiscard]] int n() const;
  [[nodiscard]] int drawsDone() const { return drawsDone_; }
  // The part of the work done, 0 to 1, weighing each draw by its expected
  // compares and its n values.
  [[nodiscard]] double progress() const;

 private:
  void beginDraw();
  void sortPasses(int last);
  void endDraw();
  [[nodiscard]] double drawWork() const;

  SweepPlan plan_;
  std::vector<int> sizes_;
  std::size_t shapeAt_ = 0;
  std::size_t sizeAt_ = 0;
  int drawsDone_ = 0;
  std::vector<int> values_;  // the draw under way
  int nextPass_ = 0;         // its next pass; 0 when no draw is under way
  std::uint32_t drawCompares_ = 0;
  std::uint32_t drawSwaps_ = 0;
  SweepRow row_;  // the size under way
  std::uint64_t comparesTotal_ = 0;
  std::uint64_t swapsTotal_ = 0;
  std::vector<SweepRow> rows_;
  double workTotal_ = 0;
  double workDone_ = 0;  // of the draws finished
};

// Sorts `repeat` draws of n values of the shape with the counted sort,
// largest first.
SweepRow measureSize(Shape shape, int n, int repeat, std::uint32_t sweepSeed);

// `value` with `decimals` decimals (0 to 3), as printf's "%.*f" writes it:
// the exact value of the double rounded to the nearest, a half to even, with
// a minus sign for any negative value, "-0.00" included. Written out here,
// so that the page's module needs no printf.
std::string fixedText(double value, int decimals);

// A mean or an expectation as the table, the CSV and the growth picture
// write it: with three decimals, "2016.000".
std::string meanText(double value);

// The CSV: one header line, then one line per row, means and expectations
// with three decimals:
// shape,n,repeat,compares_min,compares_mean,compares_max,swaps_min,swaps_mean,
// swaps_max,compares_expected,swaps_expected
std::string sweepCsv(const std::vector<SweepRow>& rows);

// The table's cells, a block per shape in the order of the rows: a title that
// says what the shape draws ("ascending: 1 up to n, the same input every
// draw"), then one line per size of kSweepColumns cells, under the headings of
// kSweepColumnNames. The ratio is the doubling ratio of the mean compares,
// this size's over the size before, with two decimals; "-" where there is
// none before it or the size before counted nothing (n = 1).
constexpr int kSweepColumns = 10;
extern const char* const kSweepColumnNames[kSweepColumns];
// Columns 1 to 5 are the compares' figures, 6 to 9 the swaps'.
constexpr int kComparesColumns = 5;
constexpr int kSwapsColumns = 4;
struct SweepBlock {
  std::string title;
  std::vector<std::vector<std::string>> lines;
};
std::vector<SweepBlock> sweepBlocks(const std::vector<SweepRow>& rows);

// The table for a terminal: each block under its title and the headings, in
// columns aligned across the whole table, with a rule that names the
// compares' and the swaps' columns; in two parts, the compares' then the
// swaps', where side by side it would be wider than 100 columns.
std::string sweepTable(const std::vector<SweepRow>& rows);

#endif  // EXPLORE_SWEEP_H
