/*
 * Measures what insertion sort costs as its input grows: for each shape and each doubled size it
 * sorts repeated draws, counts compares and swaps, and puts the results beside the exact averages.
 * The parsers fill a plan from option text, and a SweepRun works through that plan draw by draw,
 * either a whole draw at a time or in slices of a work budget. Each draw goes through begin, sort
 * and end, and the last draw of a size turns the running totals into one row. The rows then become
 * CSV, blocks of cells or an aligned text table. Draw seeds depend only on the plan and the draw's
 * place in it, so both ways of running sort the same values.
 */
#include "sweep.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "counts_since.h"
#include "explore_limits.h"
#include "quoting.h"
#include "sorting.h"
#include "value_reader.h"

namespace {

constexpr int kMostSize = static_cast<int>(kMostValues);

std::string fixed(double value, int decimals) { return fixedText(value, decimals); }

// A whole number m * 2^shift (m < 2^63) in decimal, with its digits from the
// most significant: base 10^9 limbs, least significant first, doubled shift
// times.
std::string decimalOf(std::uint64_t m, int shift) {
  constexpr int kLimbDigits = 9;
  constexpr std::uint32_t kLimb = 1000000000;
  std::vector<std::uint32_t> limbs;
  // Zero pushes no limb at all, which is why the text below starts from "0" when limbs is empty.
  for (; m > 0; m /= kLimb) {
    limbs.push_back(static_cast<std::uint32_t>(m % kLimb));
  }
  for (int k = 0; k < shift; ++k) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      // At most 2 * 999999999 + 1 = 1999999999, so the carry is 0 or 1 and one new limb per
      // doubling is enough.
      const std::uint64_t doubled = 2ULL * limb + carry;
      limb = static_cast<std::uint32_t>(doubled % kLimb);
      carry = static_cast<std::uint32_t>(doubled / kLimb);
    }
    if (carry > 0) {
      limbs.push_back(carry);
    }
  }
  std::string text = limbs.empty() ? "0" : std::to_string(limbs.back());
  // The top limb is printed bare and the lower ones padded to nine digits, or their leading zeros
  // would be lost: 1000000005 is held as {5, 1} and prints as "1" then "000000005". The loop steps
  // k down before the body, so it runs from the second highest limb to limb 0.
  for (std::size_t k = limbs.size(); k-- > 1;) {
    const std::string digits = std::to_string(limbs[k - 1]);
    text += std::string(kLimbDigits - digits.size(), '0') + digits;
  }
  return text;
}

constexpr int kMeanDecimals = 3;
constexpr int kRatioDecimals = 2;

std::string mean(double value) { return meanText(value); }

// What each shape draws, as the table's block says it.
std::string drawnAs(Shape shape) {
  switch (shape) {
    case Shape::random:
      return "n values drawn uniformly from 1 to n";
    case Shape::descending:
      return "n down to 1, the same input every draw";
    case Shape::ascending:
      return "1 up to n, the same input every draw";
    case Shape::equal:
      return "n copies of 1, the same input every draw";
    case Shape::few:
      return "n values drawn uniformly from 1 to " + std::to_string(kFewDistinct);
  }
  // Reached only by a value outside the enumerators, since the switch returns for each shape it
  // lists.
  return "";
}

// A table of right-aligned cells in columns as wide as their widest cell in
// the whole table, in blocks, each under a title line and a line that puts
// each group's label, centred in a rule of dashes, over its run of columns.
struct Group {
  // Index of the first column under the label, with column 0 the leftmost.
  std::size_t first;
  // At least 1, because the last column is found as first + count - 1.
  std::size_t count;
  std::string label;
};

struct Block {
  std::string title;
  std::vector<std::vector<std::string>> lines;
};

constexpr std::size_t kColumnGap = 2;
constexpr std::size_t kMostTableColumns = 100;  // what a terminal of 100 columns shows whole

// Length in bytes of the longest line, without its newline. A last line with no newline counts
// too: find then gives npos, which min brings back to the end of the text.
std::size_t widestLine(const std::string& text) {
  std::size_t widest = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, end - start);
    start = end + 1;
  }
  return widest;
}

// Widths are taken over all blocks before anything is written, so one set of column starts and one
// group line serve every block. Lines may have different numbers of cells, and no lines at all
// give an empty string.
std::string alignedBlocks(const std::vector<Block>& blocks, const std::vector<Group>& groups) {
  std::vector<std::size_t> widths;
  for (const Block& block : blocks) {
    for (const auto& cells : block.lines) {
      widths.resize(std::max(widths.size(), cells.size()));
      for (std::size_t k = 0; k < cells.size(); ++k) {
        widths[k] = std::max(widths[k], cells[k].size());
      }
    }
  }
  if (widths.empty()) {
    return "";
  }
  std::vector<std::size_t> starts(widths.size(), 0);
  for (std::size_t k = 1; k < widths.size(); ++k) {
    starts[k] = starts[k - 1] + widths[k - 1] + kColumnGap;
  }
  std::string groupLine(starts.back() + widths.back(), ' ');
  for (const Group& group : groups) {
    const std::size_t last = group.first + group.count - 1;
    // From the start of the group's first column to the end of its last, gaps between them
    // included. Columns 6 and 8 wide span 6 + 2 + 8 = 16; the label "swaps" with its two spaces
    // takes 7, leaving 9 dashes, 4 before and 5 after.
    const std::size_t span = starts[last] + widths[last] - starts[group.first];
    const std::size_t labelled = group.label.size() + 2;
    const std::size_t dashes = span > labelled ? span - labelled : 0;
    std::string rule(dashes / 2, '-');
    rule += " ";
    rule += group.label;
    rule += " ";
    rule.append(dashes - dashes / 2, '-');
    groupLine.replace(starts[group.first], rule.size(), rule);
  }
  std::string text;
  for (const Block& block : blocks) {
    text += (text.empty() ? "" : "\n") + block.title + "\n" + groupLine + "\n";
    for (const auto& cells : block.lines) {
      std::string line;
      for (std::size_t k = 0; k < cells.size(); ++k) {
        // The padding goes before the cell, which aligns it right. It cannot go below zero, as
        // widths[k] is at least the size of each cell in column k.
        line.append((k == 0 ? 0 : kColumnGap) + widths[k] - cells[k].size(), ' ');
        line += cells[k];
      }
      text += line + "\n";
    }
  }
  return text;
}

}  // namespace

// The order matters beyond display: drawSeed mixes a shape's index in this list into its seeds, so
// moving an entry changes the values drawn for it under the same sweep seed.
std::vector<Shape> allShapes() {
  return {Shape::random, Shape::descending, Shape::ascending, Shape::equal, Shape::few};
}

// Returns an empty string on success and otherwise the message to show. from and to are written
// only on success, so a caller's values survive a failed parse.
std::string parseSweepRange(const std::string& text, int& from, int& to) {
  const std::string where = quotedToken(text) + " (--sweep)";
  const std::size_t dots = text.find("..");
  const IntegerParse first = parseInteger(text.substr(0, dots), 1, kMostSize);
  // Without ".." the first substr took the whole text, so a lone "8" would parse as a start;
  // marking the end as no integer makes it fail as a range.
  const IntegerParse last = dots == std::string::npos
                                ? IntegerParse{0, IntegerProblem::notAnInteger}
                                : parseInteger(text.substr(dots + 2), 1, kMostSize);
  // Text that is no integer is reported ahead of a bound that is out of range, so "0..x" is called
  // no range rather than one starting below 1.
  if (first.problem == IntegerProblem::notAnInteger ||
      last.problem == IntegerProblem::notAnInteger) {
    return where + " is not a range of sizes FROM..TO, such as 8..4096";
  }
  if (first.problem == IntegerProblem::below || last.problem == IntegerProblem::below) {
    return where + " starts below 1";
  }
  if (first.problem == IntegerProblem::above || last.problem == IntegerProblem::above) {
    return where + " goes past " + std::to_string(kMostSize) +
           ", the most values the counts hold exactly";
  }
  if (first.value > last.value) {
    return where + " starts above its end";
  }
  from = static_cast<int>(first.value);
  to = static_cast<int>(last.value);
  return "";
}

std::string parseRepeat(const std::string& text, int& repeat) {
  // INT_MAX because the count is kept in an int; no reason is given for that limit, hence the
  // empty one.
  return parseRepeat(text, INT_MAX, "", repeat);
}

// mostWhy is appended straight after the number in the message, so it has to bring its own comma
// or space. repeat is left alone on failure.
std::string parseRepeat(const std::string& text, int most, const std::string& mostWhy,
                        int& repeat) {
  const std::string where = quotedToken(text) + " (--repeat)";
  const IntegerParse parsed = parseInteger(text, 1, most);
  switch (parsed.problem) {
    case IntegerProblem::none:
      break;
    case IntegerProblem::notAnInteger:
      return where + " is not an integer";
    case IntegerProblem::below:
      return where + " is below 1";
    case IntegerProblem::above:
      return where + " is more than " + std::to_string(most) + mostWhy;
  }
  repeat = static_cast<int>(parsed.value);
  return "";
}

std::string parseSweepShapes(const std::string& text, std::vector<Shape>& shapes) {
  Shape one = Shape::random;
  // "all" is tested before parseShape because it stands for a list and not for one shape. shapes
  // is replaced, not added to, and stays as it was on failure.
  if (text == "all") {
    shapes = allShapes();
  } else if (parseShape(text, one)) {
    shapes = {one};
  } else {
    return quotedToken(text) + " (--shape) is not a shape; the shapes are " + shapeNames() +
           ", and all with --sweep";
  }
  return "";
}

std::string parseSweepSeed(const std::string& text, std::uint32_t& seed) {
  const IntegerParse parsed = parseInteger(text, 0, kMostSeed);
  switch (parsed.problem) {
    case IntegerProblem::none:
      break;
    case IntegerProblem::notAnInteger:
      return quotedToken(text) + " (--seed) is not an integer";
    case IntegerProblem::below:
    case IntegerProblem::above:
      return quotedToken(text) + " (--seed) is outside 0 to " + std::to_string(kMostSeed);
  }
  seed = static_cast<std::uint32_t>(parsed.value);
  return "";
}

std::string parseSortOrder(const std::string& text, SortOrder& order) {
  if (parseOrder(text, order)) {
    return "";
  }
  return quotedToken(text) + " (--order) is not an order; the orders are " + orderNames();
}

// Works on the bits of the double in integers alone, so the text does not depend on a library's
// formatting or the rounding mode. decimals must be from 0 to 3: the product with the scale has to
// fit in 64 bits.
std::string fixedText(double value, int decimals) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Read from the sign bit and not by comparing with 0, so negative zero, and a negative value
  // that rounds to zero, keep their "-".
  const std::string sign = bits >> 63 != 0 ? "-" : "";
  constexpr int kFractionBits = 52;
  constexpr std::uint64_t kFraction = (1ULL << kFractionBits) - 1;
  constexpr int kExponentMask = 0x7ff;
  const int exponent = static_cast<int>(bits >> kFractionBits) & kExponentMask;
  if (exponent == kExponentMask) {
    return sign + ((bits & kFraction) != 0 ? "nan" : "inf");
  }
  // |value| = m * 2^shift exactly, and |value| * 10^decimals = m * scale * 2^shift.
  constexpr int kBias = 1075;  // 1023, and the 52 bits of the fraction
  // A normal number has an implied leading 1 above its 52 stored bits, added here as kFraction + 1
  // = 2^52. Exponent field 0 marks zero and the subnormals, which lack that bit and share the
  // scale of exponent 1, hence the 1 in the next line.
  const std::uint64_t m = exponent == 0 ? bits & kFraction : (bits & kFraction) | (kFraction + 1);
  const int shift = (exponent == 0 ? 1 : exponent) - kBias;
  constexpr std::uint64_t kDecimal = 10;
  std::uint64_t scale = 1;
  for (int k = 0; k < decimals; ++k) {
    scale *= kDecimal;
  }
  const std::uint64_t scaled = m * scale;  // below 2^53 * 1000 < 2^63
  std::string digits;
  // With no negative power of two left the scaled value is whole, so its digits are exact and need
  // no rounding; it may be far beyond 64 bits, which is what decimalOf is for.
  if (shift >= 0) {
    digits = decimalOf(scaled, shift);
  } else {
    // Rounded to the nearest whole number, a half to the even one, as
    // printf rounds the exact value of the double.
    constexpr int kWordBits = 64;
    const int drop = -shift;
    // Shifting a 64-bit word by 64 or more is undefined, so that case is kept apart. Its answer is
    // 0 without rounding: scaled is below 2^63, so scaled / 2^64 is less than a half.
    std::uint64_t whole = drop < kWordBits ? scaled >> drop : 0;
    if (drop < kWordBits) {
      // The bits shifted out, compared with half a unit. With 0 decimals, 2.5 leaves whole = 2 and
      // exactly a half, and stays 2 as 2 is even; 3.5 leaves whole = 3 and goes up to 4. drop is
      // at least 1 here, so the shift by drop - 1 is valid.
      const std::uint64_t rest = scaled & ((1ULL << drop) - 1);
      const std::uint64_t half = 1ULL << (drop - 1);
      whole +=
          rest > half || (rest == half && whole % 2 == 1) ? std::uint64_t{1} : std::uint64_t{0};
    }
    digits = std::to_string(whole);
  }
  const auto point = static_cast<std::size_t>(decimals);
  // Zeros in front make sure a digit stands before the point: 0.05 to 3 decimals gives "50",
  // padded to "0050", and the point then goes in to make "0.050".
  if (digits.size() <= point) {
    digits.insert(0, point + 1 - digits.size(), '0');
  }
  if (point > 0) {
    digits.insert(digits.size() - point, ".");
  }
  return sign + digits;
}

std::string meanText(double value) { return fixed(value, kMeanDecimals); }

// Doubles from the start while within the end, which need not be hit: 8..100 gives 8, 16, 32, 64.
// from must be at least 1, as doubling 0 gets nowhere; from above to gives no sizes.
std::vector<int> sweepSizes(int from, int to) {
  std::vector<int> sizes;
  // Counted in long long so that the doubling that passes the end cannot overflow an int.
  for (long long n = from; n <= to; n *= 2) {
    sizes.push_back(static_cast<int>(n));
  }
  return sizes;
}

// Gives each draw a seed of its own from its place in the sweep, not from a generator carried from
// draw to draw. A size thus draws the same values whether it is run alone or among others. The
// standard fixes what seed_seq produces, so this holds on every platform.
std::uint32_t drawSeed(std::uint32_t sweepSeed, Shape shape, int n, int draw) {
  const std::vector<Shape> shapes = allShapes();
  const auto place =
      static_cast<std::uint32_t>(std::find(shapes.begin(), shapes.end(), shape) - shapes.begin());
  std::seed_seq sequence{sweepSeed, place, static_cast<std::uint32_t>(n),
                         static_cast<std::uint32_t>(draw)};
  std::uint32_t seed = 0;
  sequence.generate(&seed, &seed + 1);
  return seed;
}

// Writes the plan back as options that would repeat it. The seed is left out when no shape in the
// plan uses it, and the order when it is largest first. A plan with any number of shapes other
// than one is written as "all".
std::string sweepOptions(const SweepPlan& plan) {
  std::string options = "--sweep " + std::to_string(plan.from) + ".." + std::to_string(plan.to) +
                        " --shape " +
                        (plan.shapes.size() == 1 ? shapeName(plan.shapes.front()) : "all") +
                        " --repeat " + std::to_string(plan.repeat);
  if (std::any_of(plan.shapes.begin(), plan.shapes.end(), shapeUsesSeed)) {
    options += " --seed " + std::to_string(plan.seed);
  }
  if (plan.order != SortOrder::largestFirst) {
    options += std::string(" --order ") + orderName(plan.order);
  }
  return options;
}

std::string sweepHeading(const SweepPlan& plan) {
  return std::string("Insertion Sort - ") +
         (plan.order == SortOrder::largestFirst ? "Descending" : "Ascending") +
         " (Sweep)\nSweep: " + sweepOptions(plan) + "\nCompares and swaps over " +
         countOf(plan.repeat, "draw") +
         " per size: the fewest, the mean and the most, and the\n"
         "exact average for the shape's draw. Ratio: the mean compares over those of the size\n"
         "before, near 4 where they grow as n squared and near 2 where they grow as n.\n\n";
}

// sizes_ is computed from plan_, not from the parameter, which has been moved from by then; plan_
// must therefore stay declared before sizes_ in the class.
SweepRun::SweepRun(SweepPlan plan)
    : plan_(std::move(plan)), sizes_(sweepSizes(plan_.from, plan_.to)) {
  if (sizes_.empty()) {
    shapeAt_ = plan_.shapes.size();  // nothing to do
  }
  for (const Shape each : plan_.shapes) {
    // Work is counted as expected compares plus n for making the values, times the draws. Random
    // values at n = 12 average 39.5677 compares, so a draw weighs 51.5677. Starting each sum from
    // workTotal_ carries the total from shape to shape.
    workTotal_ =
        std::accumulate(sizes_.begin(), sizes_.end(), workTotal_, [&](double work, int size) {
          return work + plan_.repeat * (expectationFor(each, size, plan_.order).compares + size);
        });
  }
}

Shape SweepRun::shape() const {
  // Once the run is over shapeAt_ is one past the end, so the index is held at the last shape.
  return plan_.shapes.empty() ? Shape::random
                              : plan_.shapes[std::min(shapeAt_, plan_.shapes.size() - 1)];
}

int SweepRun::n() const {
  // endDraw sets sizeAt_ back to 0 after the last size, so a finished run has to be asked for
  // separately or it would report its first size.
  return sizes_.empty() ? 0 : sizes_[done() ? sizes_.size() - 1 : sizeAt_];
}

// Must stay the same formula as one draw's share in the constructor, or the finished work would
// not add up to workTotal_.
double SweepRun::drawWork() const {
  return expectationFor(shape(), n(), plan_.order).compares + n();
}

double SweepRun::progress() const {
  if (done() || workTotal_ <= 0) {
    return 1;
  }
  // The draw under way, by its compares so far: never past its own share.
  const double under = nextPass_ == 0 ? 0 : std::min(drawWork(), 1.0 * drawCompares_ + n());
  return std::min(1.0, (workDone_ + under) / workTotal_);
}

void SweepRun::beginDraw() {
  const Shape drawn = shape();
  const int size = n();
  // The first draw of a size opens a new row and clears the totals; later draws add to the same
  // row.
  if (drawsDone_ == 0) {
    row_ = SweepRow();
    row_.shape = drawn;
    row_.n = size;
    row_.repeat = plan_.repeat;
    row_.expected = expectationFor(drawn, size, plan_.order);
    comparesTotal_ = 0;
    swapsTotal_ = 0;
  }
  values_ = generateValues(size, drawn, drawSeed(plan_.seed, drawn, size, drawsDone_));
  // Pass 1 is the first, since a single value is already in order. A nonzero nextPass_ also marks
  // a draw as under way for step and progress.
  nextPass_ = 1;
  drawCompares_ = 0;
  drawSwaps_ = 0;
}

// Passes nextPass_ to last - 1 of the draw under way, counted.
void SweepRun::sortPasses(int last) {
  // Has to be created before the sort runs, so that its readings cover these passes alone; they
  // are added to the draw's counts because step may split one draw over many calls.
  const CountsSince counted;
  SortObserver none;
  sortPassesInOrder(plan_.order, values_.data(), n(), nextPass_, last, none);
  nextPass_ = last;
  drawCompares_ += static_cast<std::uint32_t>(counted.compares());
  drawSwaps_ += static_cast<std::uint32_t>(counted.swaps());
}

void SweepRun::endDraw() {
  const bool first = drawsDone_ == 0;
  // The first draw sets the fewest outright, since a starting 0 would otherwise beat every real
  // count.
  row_.comparesMin = first ? drawCompares_ : std::min(row_.comparesMin, drawCompares_);
  row_.comparesMax = std::max(row_.comparesMax, drawCompares_);
  row_.swapsMin = first ? drawSwaps_ : std::min(row_.swapsMin, drawSwaps_);
  row_.swapsMax = std::max(row_.swapsMax, drawSwaps_);
  comparesTotal_ += drawCompares_;
  swapsTotal_ += drawSwaps_;
  // Must come before sizeAt_ and shapeAt_ move on, because drawWork reads the current size and
  // shape through them.
  workDone_ += drawWork();
  nextPass_ = 0;
  if (++drawsDone_ < plan_.repeat) {
    return;
  }
  // The totals are whole numbers, so the mean is rounded only in this conversion and division, not
  // once per draw.
  row_.comparesMean = static_cast<double>(comparesTotal_) / plan_.repeat;
  row_.swapsMean = static_cast<double>(swapsTotal_) / plan_.repeat;
  rows_.push_back(row_);
  drawsDone_ = 0;
  // Sizes turn over inside shapes, so rows_ holds all sizes of one shape in rising order before
  // the next shape. sweepBlocks relies on that for its titles and ratios.
  if (++sizeAt_ == sizes_.size()) {
    sizeAt_ = 0;
    ++shapeAt_;
  }
}

// Sorts one whole draw and tells whether more remain. If step left a draw half sorted, beginDraw
// makes the same values again from the same seed and clears the counts, so the row comes out the
// same.
bool SweepRun::sortDraw() {
  if (done()) {
    return false;
  }
  beginDraw();
  // The library's own sort: the same loop, compiled where compare() is
  // inlined and both counts stay in registers, several times as fast as the
  // loop compiled here, which calls compare() for every step. It sorts
  // largest first only; smallest first, it sorts the values' negatives,
  // which makes the very same compares, shifts and writes, negation
  // reversing every comparison. A draw holds 1 to n, so none overflows.
  if (plan_.order == SortOrder::smallestFirst) {
    std::transform(values_.begin(), values_.end(), values_.begin(), [](int v) { return -v; });
  }
  const CountsSince counted;
  insertionSortDescending(values_.data(), n(), false);
  drawCompares_ = static_cast<std::uint32_t>(counted.compares());
  drawSwaps_ = static_cast<std::uint32_t>(counted.swaps());
  endDraw();
  return !done();
}

// Runs until about budget units are spent, a unit being one compare or one value generated, and
// tells whether work remains. It may overshoot by less than n, as making a draw and a single pass
// are not split. A budget of 0 does nothing.
bool SweepRun::step(std::uint64_t budget) {
  std::uint64_t spent = 0;
  while (!done() && spent < budget) {
    if (nextPass_ == 0) {
      beginDraw();
      spent += static_cast<std::uint64_t>(n());
    }
    // No pass makes more than n - 1 compares: as many passes at a time as
    // the rest of the budget holds at that, and at least one.
    while (nextPass_ < n() && spent < budget) {
      const auto most = static_cast<std::uint64_t>(std::max(n(), 1));
      // With n = 100 and 900 units left this allows 9 passes, which make at most 99 compares each.
      // What they really made is then added to spent, so the loop comes round again with the
      // unused rest.
      const std::uint64_t passes = std::max<std::uint64_t>(1, (budget - spent) / most);
      const int last = static_cast<int>(std::min<std::uint64_t>(
          static_cast<std::uint64_t>(n()), static_cast<std::uint64_t>(nextPass_) + passes));
      const std::uint32_t before = drawCompares_;
      sortPasses(last);
      spent += drawCompares_ - before;
    }
    // If the budget ran out first the draw stays open, and nextPass_ and values_ let the next call
    // carry on from there.
    if (nextPass_ >= n()) {
      endDraw();
    }
  }
  return !done();
}

// Equal ends give one size and one shape gives one row, so front() is the whole result. n and
// repeat must be at least 1. The order is the one a new SweepPlan starts with.
SweepRow measureSize(Shape shape, int n, int repeat, std::uint32_t sweepSeed) {
  SweepPlan plan;
  plan.from = n;
  plan.to = n;
  plan.repeat = repeat;
  plan.shapes = {shape};
  plan.seed = sweepSeed;
  SweepRun run(plan);
  while (run.sortDraw()) {
  }
  return run.rows().front();
}

std::string sweepCsv(const std::vector<SweepRow>& rows) {
  std::string text =
      "shape,n,repeat,compares_min,compares_mean,compares_max,swaps_min,swaps_mean,swaps_max,"
      "compares_expected,swaps_expected\n";
  for (const SweepRow& row : rows) {
    // In the order of the names in the header line above; a column added to one must go to the
    // same place in the other.
    const std::vector<std::string> cells = {
        shapeName(row.shape),         std::to_string(row.n),
        std::to_string(row.repeat),   std::to_string(row.comparesMin),
        mean(row.comparesMean),       std::to_string(row.comparesMax),
        std::to_string(row.swapsMin), mean(row.swapsMean),
        std::to_string(row.swapsMax), mean(row.expected.compares),
        mean(row.expected.swaps),
    };
    for (std::size_t k = 0; k < cells.size(); ++k) {
      text += (k == 0 ? "" : ",") + cells[k];
    }
    text += "\n";
  }
  return text;
}

// In the order of the cells sweepBlocks writes: n, then the compares with their ratio, then the
// swaps. sweepTable cuts the columns at 1 + kComparesColumns, so the groups must stay contiguous.
const char* const kSweepColumnNames[kSweepColumns] = {
    "n", "fewest", "mean", "expected", "most", "ratio", "fewest", "mean", "expected", "most"};

std::vector<SweepBlock> sweepBlocks(const std::vector<SweepRow>& rows) {
  std::vector<SweepBlock> blocks;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const SweepRow& row = rows[k];
    // Only the row just before is looked at, so a shape whose rows were not adjacent would open a
    // second block. The first row always opens one, which makes blocks.back() valid below.
    const bool sameShape = k > 0 && rows[k - 1].shape == row.shape;
    if (!sameShape) {
      blocks.push_back({std::string(shapeName(row.shape)) + ": " + drawnAs(row.shape), {}});
    }
    // No ratio for a block's first row, nor after a mean of 0, as at n = 1, where nothing is
    // compared. From 8 to 16, ascending input sorted largest first goes from 28 to 120 compares, a
    // ratio of 4.29.
    const bool hasRatio = sameShape && rows[k - 1].comparesMean > 0;
    blocks.back().lines.push_back(
        {std::to_string(row.n), std::to_string(row.comparesMin), mean(row.comparesMean),
         mean(row.expected.compares), std::to_string(row.comparesMax),
         hasRatio ? fixed(row.comparesMean / rows[k - 1].comparesMean, kRatioDecimals) : "-",
         std::to_string(row.swapsMin), mean(row.swapsMean), mean(row.expected.swaps),
         std::to_string(row.swapsMax)});
  }
  return blocks;
}

std::string sweepTable(const std::vector<SweepRow>& rows) {
  std::vector<Block> blocks;
  const std::vector<std::string> headings(std::begin(kSweepColumnNames),
                                          std::end(kSweepColumnNames));
  for (SweepBlock& block : sweepBlocks(rows)) {
    // The headings go in as an ordinary first line, so they count towards the column widths and
    // are aligned like the figures.
    block.lines.insert(block.lines.begin(), headings);
    blocks.push_back({std::move(block.title), std::move(block.lines)});
  }
  constexpr auto kCompares = static_cast<std::size_t>(kComparesColumns);
  constexpr auto kSwaps = static_cast<std::size_t>(kSwapsColumns);
  std::string side =
      alignedBlocks(blocks, {{1, kCompares, "compares"}, {1 + kCompares, kSwaps, "swaps"}});
  // Judged on the finished text and for all blocks together, so either every shape is split or
  // none is.
  if (widestLine(side) <= kMostTableColumns) {
    return side;
  }
  // From n = 16384 the figures side by side take 116 columns: the compares
  // of every shape come first, then the swaps, each as wide as its own.
  std::vector<Block> compares = blocks;
  std::vector<Block> swaps = blocks;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    for (std::size_t line = 0; line < blocks[b].lines.size(); ++line) {
      const std::vector<std::string>& cells = blocks[b].lines[line];
      // Cell 0, the size n, goes into both halves so each can be read alone. The swaps then start
      // at column 1 of their own table, which is why their group below starts at 1 too.
      const auto swapsStart = cells.begin() + 1 + kComparesColumns;
      compares[b].lines[line].assign(cells.begin(), swapsStart);
      swaps[b].lines[line].assign(cells.begin(), cells.begin() + 1);
      swaps[b].lines[line].insert(swaps[b].lines[line].end(), swapsStart, cells.end());
    }
  }
  return alignedBlocks(compares, {{1, kCompares, "compares"}}) + "\n" +
         alignedBlocks(swaps, {{1, kSwaps, "swaps"}});
}
