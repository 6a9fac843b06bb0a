// The sweep: its exact expectations against every input of small sizes and
// the published figure for twelve values, its measurements across counters
// that pass INT_MAX, and insertion-sort-explore --sweep as a user meets it:
// the CSV and the table, the seeds, the errors, the progress line on a
// terminal and Ctrl-C.
#include "sweep.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "count_oracle.h"
#include "expectation.h"
#include "generate.h"
#include "program_run.h"
#include "sorting.h"
#include "terminal_run.h"
#include "transcript_text.h"

namespace {

constexpr const char* kExplore = EXPLORE_PATH;
constexpr const char* kHint = "Try 'insertion-sort-explore --help' for more information.\n";
constexpr const char* kCsvHeader =
    "shape,n,repeat,compares_min,compares_mean,compares_max,swaps_min,swaps_mean,swaps_max,"
    "compares_expected,swaps_expected";

ProgramRun explore(const std::vector<std::string>& args) {
  Launch launch;
  launch.args = args;
  return run(kExplore, launch);
}

struct Mean {
  double compares = 0;
  double swaps = 0;
};

// What the sort smallest first must count for an input, from the input alone:
// count_oracle.h's rule with "greater" for "smaller". Pass i moves a[i] past
// every earlier value strictly greater than it, one compare each and one
// against the value that stops it, unless it reaches the front; it writes
// once per value passed and once to put it down, if it moved.
Counts smallestFirstCounts(const std::vector<int>& input) {
  Counts counts;
  for (std::size_t i = 1; i < input.size(); ++i) {
    long long passed = 0;
    for (std::size_t k = 0; k < i; ++k) {
      passed += input[k] > input[i] ? 1 : 0;
    }
    counts.compares += passed + (passed == static_cast<long long>(i) ? 0 : 1);
    counts.writes += passed > 0 ? passed + 1 : 0;
  }
  return counts;
}

Counts countsFor(const std::vector<int>& input, SortOrder order) {
  return order == SortOrder::largestFirst ? expectedCounts(input) : smallestFirstCounts(input);
}

// The average counts over every sequence of n values from 1..m, each taken once.
Mean everyInputMean(int n, int m, SortOrder order = SortOrder::largestFirst) {
  std::vector<int> values(static_cast<std::size_t>(n), 1);
  long long compares = 0;
  long long swaps = 0;
  long long inputs = 0;
  for (;;) {
    const Counts counts = countsFor(values, order);
    compares += counts.compares;
    swaps += counts.writes;
    ++inputs;
    std::size_t k = 0;
    while (k < values.size() && values[k] == m) {
      values[k++] = 1;
    }
    if (k == values.size()) {
      break;
    }
    ++values[k];
  }
  return {static_cast<double>(compares) / static_cast<double>(inputs),
          static_cast<double>(swaps) / static_cast<double>(inputs)};
}

// Digits, a point and exactly three digits.
bool hasThreeDecimals(const std::string& text) {
  const std::size_t point = text.find('.');
  const auto digits = [&](std::size_t from, std::size_t to) {
    return from < to && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                                    text.begin() + static_cast<std::ptrdiff_t>(to),
                                    [](char c) { return c >= '0' && c <= '9'; });
  };
  return point != std::string::npos && digits(0, point) && text.size() == point + 4 &&
         digits(point + 1, text.size());
}

std::string threeDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

TEST(ExpectationTest, IsTheMeanOverEveryInputOfSmallSizes) {
  struct Case {
    Shape shape;
    int most;      // n runs from 1 to this
    int distinct;  // m: values from 1..m, or 0 for 1..n
  };
  const Case cases[] = {{Shape::random, 6, 0}, {Shape::few, 8, 4}};
  for (const SortOrder order : {SortOrder::largestFirst, SortOrder::smallestFirst}) {
    for (const Case& c : cases) {
      for (int n = 1; n <= c.most; ++n) {
        SCOPED_TRACE(std::string(shapeName(c.shape)) + ", n = " + std::to_string(n) + ", " +
                     orderName(order));
        const Mean mean = everyInputMean(n, c.distinct == 0 ? n : c.distinct, order);
        const ExpectedCounts expected = expectationFor(c.shape, n, order);
        EXPECT_NEAR(mean.compares, expected.compares, 1e-9);
        EXPECT_NEAR(mean.swaps, expected.swaps, 1e-9);
      }
    }
  }
}

TEST(ExpectationTest, EachOrderHasItsHandWorkedCosts) {
  struct Case {
    Shape shape;
    int n;
    SortOrder order;
    double compares;
    double swaps;
  };
  constexpr SortOrder kLargest = SortOrder::largestFirst;
  constexpr SortOrder kSmallest = SortOrder::smallestFirst;
  const Case cases[] = {
      // Two values from 1..2: one compare, whichever they are; the second
      // moves, with 2 writes, in 1 of the 4 inputs (1 2 largest first, 2 1
      // smallest first).
      {Shape::random, 2, kLargest, 1, 0.5},
      {Shape::random, 2, kSmallest, 1, 0.5},
      // Three from 1..3: 2 + 3 * (1/3) - (1/3) * (G(1/3) + G(2/3)) compares,
      // with G(r) = r + r^2, which is 67/27; 2/3 fewer writes, 49/27.
      {Shape::random, 3, kLargest, 67.0 / 27, 49.0 / 27},
      {Shape::random, 3, kSmallest, 67.0 / 27, 49.0 / 27},
      // Two from 1..4: one compare; the second moves in 6 of the 16 inputs.
      {Shape::few, 2, kLargest, 1, 0.75},
      {Shape::few, 2, kSmallest, 1, 0.75},
      // 1 2 3 4 runs against largest first, each value passing all before
      // it: 6 compares, 6 shifts and 3 put-downs; smallest first it is in
      // order already, 3 compares. 4 3 2 1 the other way round.
      {Shape::ascending, 4, kLargest, 6, 9},
      {Shape::ascending, 4, kSmallest, 3, 0},
      {Shape::descending, 4, kLargest, 3, 0},
      {Shape::descending, 4, kSmallest, 6, 9},
      // Equal values stop the held value either way.
      {Shape::equal, 5, kLargest, 4, 0},
      {Shape::equal, 5, kSmallest, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(shapeName(c.shape)) + ", n = " + std::to_string(c.n) + ", " +
                 orderName(c.order));
    const ExpectedCounts expected = expectationFor(c.shape, c.n, c.order);
    EXPECT_NEAR(c.compares, expected.compares, 1e-12);
    EXPECT_NEAR(c.swaps, expected.swaps, 1e-12);
  }
}

TEST(ExpectationTest, GivesThePublishedFiguresForTwelveRandomValues) {
  const ExpectedCounts twelve = expectationFor(Shape::random, 12);
  EXPECT_NEAR(39.5677, twelve.compares, 5e-5);
  EXPECT_NEAR(38.6510, twelve.swaps, 5e-5);
}

TEST(ExpectationTest, FixedShapesCostTheirOwnCounts) {
  for (const long long n : {1LL, 2LL, 3LL, 12LL, 1000LL, 65535LL}) {
    SCOPED_TRACE(n);
    const int size = static_cast<int>(n);
    const long long pairs = n * (n - 1) / 2;
    for (const Shape inOrder : {Shape::descending, Shape::equal}) {
      EXPECT_EQ(static_cast<double>(n - 1), expectationFor(inOrder, size).compares);
      EXPECT_EQ(0.0, expectationFor(inOrder, size).swaps);
    }
    EXPECT_EQ(static_cast<double>(pairs), expectationFor(Shape::ascending, size).compares);
    EXPECT_EQ(static_cast<double>(pairs + n - 1), expectationFor(Shape::ascending, size).swaps);
  }
}

// Each sort is measured by counter differences, so it is exact however far
// the never-reset counters have gone, past INT_MAX included, and the mean of
// sorts that together count past 2^32 is exact too.
TEST(MeasureSizeTest, CountsExactlyAcrossTheEndOfTheCounters) {
  compareCount = INT_MAX - 1000;
  swapCount = INT_MAX - 1000;
  const SweepRow worst = measureSize(Shape::ascending, 65535, 3, 1);
  const std::uint32_t compares = 2147385345;  // 65535 * 65534 / 2
  const std::uint32_t swaps = 2147450879;     // that + 65534
  EXPECT_EQ(compares, worst.comparesMin);
  EXPECT_EQ(compares, worst.comparesMax);
  EXPECT_EQ(static_cast<double>(compares), worst.comparesMean);
  EXPECT_EQ(swaps, worst.swapsMin);
  EXPECT_EQ(swaps, worst.swapsMax);
  EXPECT_EQ(static_cast<double>(swaps), worst.swapsMean);
  EXPECT_EQ(3, worst.repeat);
}

bool sameRow(const SweepRow& a, const SweepRow& b) {
  return a.shape == b.shape && a.n == b.n && a.repeat == b.repeat &&
         a.comparesMin == b.comparesMin && a.comparesMax == b.comparesMax &&
         a.swapsMin == b.swapsMin && a.swapsMax == b.swapsMax && a.comparesMean == b.comparesMean &&
         a.swapsMean == b.swapsMean && a.expected.compares == b.expected.compares &&
         a.expected.swaps == b.expected.swaps;
}

// The page runs a sweep in pieces between its frames, the program a draw at
// a time: whatever the pieces, the rows are the same, and the progress only
// grows, to 1 at the end.
TEST(SweepRunTest, PiecesOfAnySizeAddUpToTheWholeDraws) {
  for (const SortOrder order : {SortOrder::largestFirst, SortOrder::smallestFirst}) {
    SweepPlan plan;
    plan.from = 1;
    plan.to = 300;
    plan.repeat = 3;
    plan.shapes = allShapes();
    plan.seed = 11;
    plan.order = order;
    SweepRun whole(plan);
    while (whole.sortDraw()) {
    }
    ASSERT_TRUE(whole.done());
    ASSERT_EQ(5U * 9, whole.rows().size());
    for (const std::uint64_t budget : {1ULL, 7ULL, 1000ULL, 100000ULL}) {
      SCOPED_TRACE(std::string(orderName(order)) + ", budget " + std::to_string(budget));
      SweepRun pieces(plan);
      double progress = 0;
      int steps = 0;
      while (pieces.step(budget)) {
        EXPECT_LE(progress, pieces.progress());
        EXPECT_LT(pieces.progress(), 1.0);
        progress = pieces.progress();
        ++steps;
      }
      EXPECT_EQ(1.0, pieces.progress());
      // A piece ends once past its budget: a small budget takes many.
      EXPECT_EQ(budget<1000, steps> 1000) << steps;
      ASSERT_EQ(whole.rows().size(), pieces.rows().size());
      for (std::size_t k = 0; k < whole.rows().size(); ++k) {
        EXPECT_TRUE(sameRow(whole.rows()[k], pieces.rows()[k]))
            << shapeName(whole.rows()[k].shape) << " " << whole.rows()[k].n;
      }
    }
  }
}

// Where a sweep stopped part way through stands: its finished rows, the shape
// and size under way and their draws done.
TEST(SweepRunTest, TellsWhereItIsAndKeepsTheRowsFinished) {
  SweepPlan plan;
  plan.from = 512;
  plan.to = 1024;
  plan.repeat = 4;
  plan.shapes = {Shape::ascending, Shape::random};
  plan.seed = 3;
  SweepRun stopped(plan);
  EXPECT_EQ(Shape::ascending, stopped.shape());
  EXPECT_EQ(512, stopped.n());
  EXPECT_EQ(0, stopped.drawsDone());
  // 512 ascending values cost 130816 compares a draw: four and a half
  // draws' worth leaves the sweep in the first draw of 1024.
  for (int k = 0; k < 9; ++k) {
    stopped.step(130816 / 2);
  }
  EXPECT_EQ(Shape::ascending, stopped.shape());
  EXPECT_EQ(1024, stopped.n());
  EXPECT_EQ(0, stopped.drawsDone());
  ASSERT_EQ(1U, stopped.rows().size());
  EXPECT_EQ(512, stopped.rows()[0].n);
  EXPECT_EQ(130816U, stopped.rows()[0].comparesMax);
  // The first of its sizes done, and a little: under a fifth of the work,
  // which the larger size and the random draws weigh most of.
  EXPECT_GT(stopped.progress(), 0.05);
  EXPECT_LT(stopped.progress(), 0.2);
}

TEST(SweepTest, SmallestFirstSortsEveryDrawTheOtherWay) {
  const ProgramRun result = explore({"--sweep", "1..64", "--shape", "all", "--repeat", "3",
                                     "--seed", "7", "--order", "smallest-first", "--csv"});
  ASSERT_EQ(0, result.status) << result.err;
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : lines(result.out)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
      fields.push_back(field);
    }
    rows.push_back(fields);
  }
  ASSERT_EQ(1U + 5 * 7, rows.size()) << result.out;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    SCOPED_TRACE(lines(result.out)[k]);
    ASSERT_EQ(11U, rows[k].size());
    Shape shape = Shape::random;
    ASSERT_TRUE(parseShape(rows[k][0], shape));
    const int n = std::stoi(rows[k][1]);
    // The same draws as largest first, counted by the oracle smallest first.
    std::vector<long long> compares;
    std::vector<long long> swaps;
    for (int draw = 0; draw < 3; ++draw) {
      const Counts counts =
          smallestFirstCounts(generateValues(n, shape, drawSeed(7, shape, n, draw)));
      compares.push_back(counts.compares);
      swaps.push_back(counts.writes);
    }
    EXPECT_EQ(std::to_string(*std::min_element(compares.begin(), compares.end())), rows[k][3]);
    EXPECT_EQ(threeDecimals(static_cast<double>(compares[0] + compares[1] + compares[2]) / 3),
              rows[k][4]);
    EXPECT_EQ(std::to_string(*std::max_element(compares.begin(), compares.end())), rows[k][5]);
    EXPECT_EQ(std::to_string(*std::min_element(swaps.begin(), swaps.end())), rows[k][6]);
    EXPECT_EQ(threeDecimals(static_cast<double>(swaps[0] + swaps[1] + swaps[2]) / 3), rows[k][7]);
    EXPECT_EQ(std::to_string(*std::max_element(swaps.begin(), swaps.end())), rows[k][8]);
    // Ascending is now in order and descending the worst case.
    const long long pairs = 1LL * n * (n - 1) / 2;
    if (shape == Shape::ascending) {
      EXPECT_EQ(threeDecimals(n - 1), rows[k][9]);
      EXPECT_EQ("0.000", rows[k][10]);
    } else if (shape == Shape::descending) {
      EXPECT_EQ(threeDecimals(static_cast<double>(pairs)), rows[k][9]);
      EXPECT_EQ(threeDecimals(static_cast<double>(pairs + n - 1)), rows[k][10]);
    }
  }
  // The table says so, and how to run it again.
  const ProgramRun table = explore(
      {"--sweep", "8..16", "--shape", "ascending", "--repeat", "1", "--order", "smallest-first"});
  ASSERT_EQ(0, table.status) << table.err;
  EXPECT_EQ("Insertion Sort - Ascending (Sweep)", lines(table.out).at(0));
  EXPECT_EQ("Sweep: --sweep 8..16 --shape ascending --repeat 1 --order smallest-first",
            lines(table.out).at(1));
  EXPECT_EQ("Sweep: --sweep 8..16 --shape ascending --repeat 1",
            lines(explore({"--sweep", "8..16", "--shape", "ascending", "--repeat", "1", "--order",
                           "largest-first"})
                      .out)
                .at(1));
}

SweepRow rowOf(Shape shape, int n, double comparesMean) {
  SweepRow row;
  row.shape = shape;
  row.n = n;
  row.repeat = 1;
  row.comparesMean = comparesMean;
  return row;
}

TEST(SweepTableTest, TheRatioIsThisSizesMeanOverTheSizeBeforesOfTheSameShape) {
  const std::vector<SweepRow> rows = {
      rowOf(Shape::ascending, 1, 0),  rowOf(Shape::ascending, 2, 1), rowOf(Shape::ascending, 4, 6),
      rowOf(Shape::ascending, 8, 28), rowOf(Shape::random, 2, 1.5),  rowOf(Shape::random, 4, 4.5),
      rowOf(Shape::random, 8, 17.25),
  };
  std::vector<std::vector<std::string>> ratios;
  std::vector<std::string> titles;
  for (const SweepBlock& block : sweepBlocks(rows)) {
    titles.push_back(block.title);
    ratios.emplace_back();
    for (const std::vector<std::string>& cells : block.lines) {
      ASSERT_EQ(static_cast<std::size_t>(kSweepColumns), cells.size());
      ratios.back().push_back(cells[5]);
    }
  }
  EXPECT_EQ((std::vector<std::string>{"ascending: 1 up to n, the same input every draw",
                                      "random: n values drawn uniformly from 1 to n"}),
            titles);
  // None for the first size of a shape, nor after a size that counted
  // nothing (n = 1): 6 / 1, 28 / 6, then 4.5 / 1.5 and 17.25 / 4.5.
  EXPECT_EQ(
      (std::vector<std::vector<std::string>>{{"-", "-", "6.00", "4.67"}, {"-", "3.00", "3.83"}}),
      ratios);
  EXPECT_EQ("ratio", std::string(kSweepColumnNames[5]));

  // At the terminal, worked by hand: 1 2 costs 1 compare and 3 writes, 1 2 3 4
  // costs 6 and 9.
  const ProgramRun fromOne = explore({"--sweep", "1..4", "--shape", "ascending", "--repeat", "1"});
  ASSERT_EQ(0, fromOne.status) << fromOne.err;
  const std::vector<std::string> printed = lines(fromOne.out);
  EXPECT_EQ((std::vector<std::string>{
                "ascending: 1 up to n, the same input every draw",
                "   ------------- compares -------------  ----------- swaps -----------",
                "n  fewest   mean  expected  most  ratio  fewest   mean  expected  most",
                "1       0  0.000     0.000     0      -       0  0.000     0.000     0",
                "2       1  1.000     1.000     1      -       2  2.000     2.000     2",
                "4       6  6.000     6.000     6   6.00       9  9.000     9.000     9",
            }),
            std::vector<std::string>(printed.begin() + 6, printed.end()));
}

// The module writes its numbers without printf; they must be printf's,
// which rounds a double's exact value to the nearest, a half to even.
TEST(FixedTextTest, WritesWhatPrintfWrites) {
  std::vector<double> values = {0,
                                -0.0,
                                0.125,
                                0.375,
                                2.675,
                                1.005,
                                0.0005,
                                0.0015,
                                1e-300,
                                5e-324,
                                -1e-9,
                                0.995,
                                9.995,
                                999.9995,
                                1e22,
                                1e300,
                                -2.5,
                                4294967295.0,
                                2147385345.0 / 3,
                                17.935,
                                16781303.12,
                                0.5,
                                1.5,
                                2.5};
  std::mt19937_64 generator(2026);
  std::uniform_real_distribution<double> magnitude(-12, 10);
  for (int k = 0; k < 20000; ++k) {
    values.push_back(std::pow(10.0, magnitude(generator)) * (k % 2 == 0 ? 1 : -1));
    // Numbers with few binary digits, which fall on halves more often.
    values.push_back(static_cast<double>(generator() % 100000) / 1024);
  }
  values.push_back(std::numeric_limits<double>::infinity());
  values.push_back(-std::numeric_limits<double>::infinity());
  values.push_back(std::numeric_limits<double>::quiet_NaN());
  for (const double value : values) {
    for (int decimals = 0; decimals <= 3; ++decimals) {
      char text[512];
      std::snprintf(text, sizeof text, "%.*f", decimals, value);
      ASSERT_EQ(text, fixedText(value, decimals)) << decimals;
    }
  }
}

// A CSV's lines split into their fields, the header line first.
std::vector<std::vector<std::string>> csvFields(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : lines(text)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
      fields.push_back(field);
    }
    rows.push_back(fields);
  }
  return rows;
}

TEST(SweepTest, EachDrawsSeedIsTheFirstWordOfItsSeedSequence) {
  // Worked from the C++ standard's description of seed_seq::generate
  // ([rand.util.seedseq]) for one output word and the four inputs {K, S, n,
  // d}, S being the shape's place in the --help list: what makes the draws
  // the same on every machine.
  struct Case {
    std::uint32_t seed;
    Shape shape;
    int n;
    int draw;
    std::uint32_t drawSeed;
  };
  const Case cases[] = {
      {7, Shape::random, 1, 0, 2001822908U},
      {0, Shape::random, 1, 0, 3320419469U},
      {11, Shape::descending, 2048, 3, 2844101087U},
      {4294967295U, Shape::ascending, 65535, 999, 1091189719U},
      {3, Shape::equal, 16, 1, 1076587152U},
      {7, Shape::few, 8, 2, 1726503874U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(shapeName(c.shape)) + " " + std::to_string(c.n));
    EXPECT_EQ(c.drawSeed, drawSeed(c.seed, c.shape, c.n, c.draw));
  }
}

TEST(SweepTest, CsvGivesEveryShapeAndSizeWithTheFiguresOfItsDraws) {
  const ProgramRun result =
      explore({"--sweep", "1..64", "--shape", "all", "--repeat", "5", "--seed", "7", "--csv"});
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_EQ("", result.err);
  const auto rows = csvFields(result.out);
  ASSERT_EQ(1U + 5 * 7, rows.size()) << result.out;
  EXPECT_EQ(kCsvHeader, lines(result.out)[0]);
  const char* const shapes[] = {"random", "descending", "ascending", "equal", "few"};
  std::size_t next = 1;
  for (const char* const name : shapes) {
    for (int n = 1; n <= 64; n *= 2, ++next) {
      const std::vector<std::string>& row = rows[next];
      SCOPED_TRACE(lines(result.out)[next]);
      ASSERT_EQ(11U, row.size());
      EXPECT_EQ(name, row[0]);
      EXPECT_EQ(std::to_string(n), row[1]);
      EXPECT_EQ("5", row[2]);
      for (const std::size_t decimal : {4U, 7U, 9U, 10U}) {
        EXPECT_TRUE(hasThreeDecimals(row[decimal])) << row[decimal];
      }
      // Each draw is the generator's values for its own seed; the counts are
      // the oracle's.
      Shape shape = Shape::random;
      ASSERT_TRUE(parseShape(name, shape));
      std::vector<long long> compares;
      std::vector<long long> swaps;
      for (int draw = 0; draw < 5; ++draw) {
        const Counts counts = expectedCounts(generateValues(n, shape, drawSeed(7, shape, n, draw)));
        compares.push_back(counts.compares);
        swaps.push_back(counts.writes);
      }
      const auto mean = [](const std::vector<long long>& counts) {
        return threeDecimals(
            static_cast<double>(std::accumulate(counts.begin(), counts.end(), 0LL)) /
            static_cast<double>(counts.size()));
      };
      EXPECT_EQ(std::to_string(*std::min_element(compares.begin(), compares.end())), row[3]);
      EXPECT_EQ(mean(compares), row[4]);
      EXPECT_EQ(std::to_string(*std::max_element(compares.begin(), compares.end())), row[5]);
      EXPECT_EQ(std::to_string(*std::min_element(swaps.begin(), swaps.end())), row[6]);
      EXPECT_EQ(mean(swaps), row[7]);
      EXPECT_EQ(std::to_string(*std::max_element(swaps.begin(), swaps.end())), row[8]);
    }
  }
  // The expectations of the drawn shapes, to the sizes every input can be
  // counted for, and those of the fixed shapes at any size.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"random,4",
       {threeDecimals(everyInputMean(4, 4).compares), threeDecimals(everyInputMean(4, 4).swaps)}},
      {"few,8",
       {threeDecimals(everyInputMean(8, 4).compares), threeDecimals(everyInputMean(8, 4).swaps)}},
      {"descending,64", {"63.000", "0.000"}},
      {"ascending,64", {"2016.000", "2079.000"}},
      {"equal,32", {"31.000", "0.000"}},
      {"random,1", {"0.000", "0.000"}},
  };
  for (const auto& row : rows) {
    const auto found = expected.find(row[0] + "," + row[1]);
    if (found != expected.end()) {
      SCOPED_TRACE(found->first);
      EXPECT_EQ(found->second, std::vector<std::string>(row.begin() + 9, row.end()));
    }
  }
}

// The test's own estimate of the spread of one draw's counts: the counts of
// many inputs from another generator, by the oracle.
Mean spreadOfOneDraw(int n, int m, std::mt19937_64& generator) {
  constexpr int kSamples = 1000;
  std::uniform_int_distribution<int> value(1, m);
  std::vector<double> compares;
  std::vector<double> swaps;
  std::vector<int> values(static_cast<std::size_t>(n));
  for (int k = 0; k < kSamples; ++k) {
    std::generate(values.begin(), values.end(), [&] { return value(generator); });
    const Counts counts = expectedCounts(values);
    compares.push_back(static_cast<double>(counts.compares));
    swaps.push_back(static_cast<double>(counts.writes));
  }
  const auto deviation = [](const std::vector<double>& samples) {
    const double mean =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    const double squares = std::accumulate(
        samples.begin(), samples.end(), 0.0,
        [&](double sum, double sample) { return sum + (sample - mean) * (sample - mean); });
    return std::sqrt(squares / static_cast<double>(samples.size() - 1));
  };
  return {deviation(compares), deviation(swaps)};
}

TEST(SweepTest, SeededMeansLieWithinAFewStandardErrorsOfTheExpectation) {
  constexpr int kRepeat = 400;
  constexpr double kStandardErrors = 4;
  std::mt19937_64 generator(20261221);
  for (const char* shape : {"random", "few"}) {
    const ProgramRun result = explore({"--sweep", "8..256", "--shape", shape, "--repeat",
                                       std::to_string(kRepeat), "--seed", "2026", "--csv"});
    ASSERT_EQ(0, result.status) << result.err;
    const auto rows = csvFields(result.out);
    ASSERT_EQ(1U + 6, rows.size()) << result.out;
    for (std::size_t k = 1; k < rows.size(); ++k) {
      SCOPED_TRACE(lines(result.out)[k]);
      const int n = std::stoi(rows[k][1]);
      const Mean spread = spreadOfOneDraw(n, std::string(shape) == "few" ? 4 : n, generator);
      const double comparesError = spread.compares / std::sqrt(kRepeat);
      const double swapsError = spread.swaps / std::sqrt(kRepeat);
      EXPECT_NEAR(std::stod(rows[k][9]), std::stod(rows[k][4]), kStandardErrors * comparesError);
      EXPECT_NEAR(std::stod(rows[k][10]), std::stod(rows[k][7]), kStandardErrors * swapsError);
    }
  }
}

TEST(SweepTest, TableShowsAHeadingAndAnAlignedLinePerSize) {
  // Worked by hand: 1, 2, ..., n costs n(n-1)/2 compares and n(n-1)/2 + n-1 writes.
  const ProgramRun ascending =
      explore({"--sweep", "8..40", "--shape", "ascending", "--repeat", "2", "--seed", "5"});
  EXPECT_EQ(0, ascending.status);
  EXPECT_EQ("", ascending.err);
  EXPECT_EQ(
      "Insertion Sort - Descending (Sweep)\n"
      "Sweep: --sweep 8..40 --shape ascending --repeat 2\n"
      "Compares and swaps over 2 draws per size: the fewest, the mean and the most, and the\n"
      "exact average for the shape's draw. Ratio: the mean compares over those of the size\n"
      "before, near 4 where they grow as n squared and near 2 where they grow as n.\n"
      "\n"
      "ascending: 1 up to n, the same input every draw\n"
      "    -------------- compares --------------  ------------ swaps ------------\n"
      " n  fewest     mean  expected  most  ratio  fewest     mean  expected  most\n"
      " 8      28   28.000    28.000    28      -      35   35.000    35.000    35\n"
      "16     120  120.000   120.000   120   4.29     135  135.000   135.000   135\n"
      "32     496  496.000   496.000   496   4.13     527  527.000   527.000   527\n",
      ascending.out);
  // One draw is one draw.
  const ProgramRun once = explore({"--sweep", "4..4", "--shape", "descending", "--repeat", "1"});
  EXPECT_EQ("Compares and swaps over 1 draw per size: the fewest, the mean and the most, and the",
            lines(once.out).at(2));

  // Drawn shapes: the seed in the heading, a block per shape, every line of
  // the table as long as the others, so that the columns line up.
  const ProgramRun drawn =
      explore({"--sweep", "2..2048", "--shape", "all", "--repeat", "3", "--seed", "11"});
  EXPECT_EQ(0, drawn.status);
  const std::vector<std::string> printed = lines(drawn.out);
  ASSERT_GT(printed.size(), 6U);
  EXPECT_EQ("Sweep: --sweep 2..2048 --shape all --repeat 3 --seed 11", printed[1]);
  std::vector<std::string> titles;
  std::size_t width = 0;
  for (std::size_t k = 6; k < printed.size(); ++k) {
    const std::string& line = printed[k];
    if (line.empty()) {
      continue;
    }
    if (line.find(": ") != std::string::npos) {
      titles.push_back(line.substr(0, line.find(':')));
      continue;
    }
    width = width == 0 ? line.size() : width;
    EXPECT_EQ(width, line.size()) << line;
  }
  EXPECT_EQ((std::vector<std::string>{"random", "descending", "ascending", "equal", "few"}),
            titles);
  // 5 blocks of a title, two heading lines and 11 sizes, with a line between.
  EXPECT_EQ(6U + 5 * 14 + 4, printed.size());
}

TEST(SweepTest, TheTableFitsInAHundredColumnsAtTheLargestSizes) {
  // Side by side, 16384 ascending values' figures would take 116 columns:
  // the compares come first, then the swaps. Worked by hand: n(n-1)/2 =
  // 134209536 compares, and n - 1 more writes.
  const ProgramRun result =
      explore({"--sweep", "8192..16384", "--shape", "ascending", "--repeat", "1"});
  ASSERT_EQ(0, result.status) << result.err;
  std::vector<std::vector<std::string>> figures;  // of the lines for 16384 values
  for (const std::string& line : lines(result.out)) {
    EXPECT_LE(line.size(), 100U) << line;
    std::istringstream in(line);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;) {
      cells.push_back(cell);
    }
    if (!cells.empty() && cells[0] == "16384") {
      figures.push_back(cells);
    }
  }
  EXPECT_EQ((std::vector<std::vector<std::string>>{
                {"16384", "134209536", "134209536.000", "134209536.000", "134209536", "4.00"},
                {"16384", "134225919", "134225919.000", "134225919.000", "134225919"}}),
            figures);
  const std::string& out = result.out;
  EXPECT_LT(out.find("- compares -"), out.find("- swaps -")) << out;
}

TEST(SweepTest, TheSameSeedGivesTheSameOutputAndAnotherSeedOther) {
  const std::vector<std::string> args = {"--sweep",  "4..256", "--shape", "all",
                                         "--repeat", "6",      "--seed",  "99"};
  const ProgramRun first = explore(args);
  ASSERT_EQ(0, first.status);
  EXPECT_EQ(first.out, explore(args).out);
  std::vector<std::string> otherSeed = args;
  otherSeed.back() = "100";
  const auto randomBlock = [](const std::string& out) {
    return out.substr(out.find("random:"), out.find("descending:") - out.find("random:"));
  };
  EXPECT_NE(randomBlock(first.out), randomBlock(explore(otherSeed).out));

  // A draw depends on the seed, shape, size and draw alone: a shape swept on
  // its own, or a narrower range, gives the same lines.
  const auto csv = [](const std::vector<std::string>& extra) {
    std::vector<std::string> all = {"--repeat", "6", "--seed", "99", "--csv"};
    all.insert(all.end(), extra.begin(), extra.end());
    return lines(explore(all).out);
  };
  const std::vector<std::string> everything = csv({"--sweep", "4..256", "--shape", "all"});
  const std::vector<std::string> few = csv({"--sweep", "16..64", "--shape", "few"});
  ASSERT_EQ(4U, few.size());
  for (std::size_t k = 1; k < few.size(); ++k) {
    EXPECT_NE(everything.end(), std::find(everything.begin(), everything.end(), few[k])) << few[k];
  }

  // Without --seed the clock chooses, and the heading says how to repeat it.
  const ProgramRun clocked = explore({"--sweep", "8..64", "--shape", "random", "--repeat", "4"});
  const std::string line = lines(clocked.out).at(1);
  const std::string prefix = "Sweep: --sweep 8..64 --shape random --repeat 4 --seed ";
  ASSERT_EQ(prefix, line.substr(0, prefix.size()));
  std::vector<std::string> again;
  std::istringstream words(line.substr(std::string("Sweep: ").size()));
  for (std::string word; words >> word;) {
    again.push_back(word);
  }
  EXPECT_EQ(clocked.out, explore(again).out);
}

TEST(SweepTest, BadInputGivesTheErrorLineAndNothingElse) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // the first line on standard error, without the program's name
  };
  const std::string notARange = " (--sweep) is not a range of sizes FROM..TO, such as 8..4096";
  const std::string pastTheCounts =
      " (--sweep) goes past 65535, the most values the counts hold exactly";
  const Case cases[] = {
      {{"--sweep", "8..4"}, "'8..4' (--sweep) starts above its end"},
      {{"--sweep", "0..8"}, "'0..8' (--sweep) starts below 1"},
      {{"--sweep", "-4..8"}, "'-4..8' (--sweep) starts below 1"},
      {{"--sweep", "8..65536"}, "'8..65536'" + pastTheCounts},
      {{"--sweep", "8..99999999999"}, "'8..99999999999'" + pastTheCounts},
      {{"--sweep", "8-16"}, "'8-16'" + notARange},
      {{"--sweep", "8..16..32"}, "'8..16..32'" + notARange},
      {{"--sweep", "..16"}, "'..16'" + notARange},
      {{"--sweep", "8.."}, "'8..'" + notARange},
      {{"--sweep", "8"}, "'8'" + notARange},
      {{"--sweep", "8..16", "--repeat", "0"}, "'0' (--repeat) is below 1"},
      {{"--sweep", "8..16", "--repeat", "-3"}, "'-3' (--repeat) is below 1"},
      {{"--sweep", "8..16", "--repeat", "ten"}, "'ten' (--repeat) is not an integer"},
      {{"--sweep", "8..16", "--repeat", "2147483648"},
       "'2147483648' (--repeat) is more than 2147483647"},
      {{"--sweep", "8..16", "--shape", "circle"},
       "'circle' (--shape) is not a shape; the shapes are random, descending, ascending, equal, "
       "few, and all with --sweep"},
      {{"--sweep", "8..16", "--seed", "-1"}, "'-1' (--seed) is outside 0 to 4294967295"},
      {{"--sweep", "8..16", "--seed", "x7"}, "'x7' (--seed) is not an integer"},
      {{"--sweep", "8..16", "--order", "backwards"},
       "'backwards' (--order) is not an order; the orders are largest-first, smallest-first"},
      {{"--sweep", "8..16", "5", "3"}, "'5' (value 1) cannot be given together with --sweep"},
      {{"--sweep", "8..16", "--size", "12"}, "--size cannot be given together with --sweep"},
      {{"--trace", "--sweep", "8..16"}, "--trace cannot be given together with --sweep"},
      {{"--sweep", "8..16", "--no-trace"}, "--no-trace cannot be given together with --sweep"},
      {{"--steps", "--sweep", "8..16"}, "--steps cannot be given together with --sweep"},
      {{"--sweep", "8..16", "--html", "p.html"}, "--html cannot be given together with --sweep"},
      {{"--repeat", "3", "5", "1"}, "--repeat needs --sweep: it describes a sweep"},
      {{"--csv", "--size", "3"}, "--csv needs --sweep: it describes a sweep"},
      {{"--sweep", "8..16", "--csv=no"}, "option '--csv' takes no value"},
      {{"--sweep"}, "option '--sweep' needs a value"},
      {{"--sweep", "+8..+16", "--repeat", "+0"}, "'+0' (--repeat) is below 1"},
      {{"--sweep", "8..99999999999999999999"},
       "'8..99999999999999999999' (--sweep) goes past 65535, the most values the counts hold "
       "exactly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProgramRun result = explore(c.args);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ("insertion-sort-explore: " + c.error + "\n" + kHint, result.err);
    EXPECT_EQ("", result.out);
  }
}

TEST(SweepTest, ProgressShowsOnATerminalAndIsClearedAtTheEnd) {
  const std::vector<std::string> args = {"--sweep",  "8..2048", "--shape", "all",
                                         "--repeat", "20",      "--seed",  "3"};
  const TerminalRun watched = runOnTerminal(kExplore, args);
  ASSERT_TRUE(WIFEXITED(watched.waitStatus));
  EXPECT_EQ(0, WEXITSTATUS(watched.waitStatus));
  // It was rewritten in place, said what it was doing, and is gone.
  EXPECT_NE(std::string::npos, watched.terminal.find("\rrandom  n = 8  draw 0 of 20  "))
      << watched.terminal;
  EXPECT_EQ(std::string::npos, watched.terminal.find('\n')) << watched.terminal;
  EXPECT_EQ(std::vector<std::string>{""}, screen(watched.terminal)) << watched.terminal;
  // The results are those of a run that nobody watches, which shows nothing on standard error.
  const ProgramRun unwatched = explore(args);
  EXPECT_EQ("", unwatched.err);
  EXPECT_EQ(unwatched.out, watched.out);

  // CSV without a seed: the terminal is told the seed, which the CSV has no place for.
  const TerminalRun csv = runOnTerminal(kExplore, {"--sweep", "8..64", "--repeat", "2", "--csv"});
  EXPECT_EQ(kCsvHeader, lines(csv.out).at(0));
  const std::vector<std::string> shown = screen(csv.terminal);
  ASSERT_EQ(2U, shown.size()) << csv.terminal;
  EXPECT_EQ(0U, shown[0].rfind("Sweep: --sweep 8..64 --shape random --repeat 2 --seed ", 0))
      << shown[0];
  EXPECT_EQ("", shown[1]);
  // With the seed given, the CSV says all there is, and the terminal is told nothing.
  const TerminalRun seeded =
      runOnTerminal(kExplore, {"--sweep", "8..64", "--repeat", "2", "--csv", "--seed", "4"});
  EXPECT_EQ(kCsvHeader, lines(seeded.out).at(0));
  EXPECT_EQ(std::vector<std::string>{""}, screen(seeded.terminal)) << seeded.terminal;
}

TEST(SweepTest, CtrlCEndsItAtOnceWithTheSignalsStatusAndNoFile) {
  std::string folder = testing::TempDir() + "sweep-test-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder.data())) << std::strerror(errno);
  const std::string picture = folder + "/growth.svg";
  // Minutes of work, stopped once it shows progress.
  const TerminalRun stopped = runOnTerminal(
      kExplore,
      {"--sweep", "8..65535", "--shape", "ascending", "--repeat", "1000", "--svg", picture},
      "draw");
  ASSERT_TRUE(WIFSIGNALED(stopped.waitStatus)) << stopped.waitStatus;
  EXPECT_EQ(SIGINT, WTERMSIG(stopped.waitStatus));
  EXPECT_EQ(std::vector<std::string>{""}, screen(stopped.terminal)) << stopped.terminal;
  EXPECT_EQ("", stopped.out);
  // Nothing was left in the folder, not even a temporary file; it can go.
  EXPECT_EQ(0, rmdir(folder.c_str())) << std::strerror(errno);
}

}  // namespace
