#include "sweep.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "counts_since.h"
#include "quoting.h"
#include "sorting.h"
#include "value_reader.h"

namespace {

constexpr int kMostSize = static_cast<int>(kMostValues);

std::string quoted(const std::string& token) { return inQuotes(token, kShownTokenLength); }

constexpr std::size_t kNumberLength = 64;

std::string fixed(double value, int decimals) {
  char text[kNumberLength];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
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
  return "";
}

// A table of right-aligned cells in columns as wide as their widest cell in
// the whole table, in blocks, each under a title line and a line that puts
// each group's label, centred in a rule of dashes, over its run of columns.
struct Group {
  std::size_t first;
  std::size_t count;
  std::string label;
};

struct Block {
  std::string title;
  std::vector<std::vector<std::string>> lines;
};

constexpr std::size_t kColumnGap = 2;
constexpr std::size_t kMostTableColumns = 100;  // what a terminal of 100 columns shows whole

std::size_t widestLine(const std::string& text) {
  std::size_t widest = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, end - start);
    start = end + 1;
  }
  return widest;
}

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
        line.append((k == 0 ? 0 : kColumnGap) + widths[k] - cells[k].size(), ' ');
        line += cells[k];
      }
      text += line + "\n";
    }
  }
  return text;
}

}  // namespace

std::vector<Shape> allShapes() {
  return {Shape::random, Shape::descending, Shape::ascending, Shape::equal, Shape::few};
}

std::string parseSweepRange(const std::string& text, int& from, int& to) {
  const std::string where = quoted(text) + " (--sweep)";
  const std::size_t dots = text.find("..");
  const IntegerParse first = parseInteger(text.substr(0, dots), 1, kMostSize);
  const IntegerParse last = dots == std::string::npos
                                ? IntegerParse{0, IntegerProblem::notAnInteger}
                                : parseInteger(text.substr(dots + 2), 1, kMostSize);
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
  const std::string where = quoted(text) + " (--repeat)";
  const IntegerParse parsed = parseInteger(text, 1, INT_MAX);
  switch (parsed.problem) {
    case IntegerProblem::none:
      break;
    case IntegerProblem::notAnInteger:
      return where + " is not an integer";
    case IntegerProblem::below:
      return where + " is below 1";
    case IntegerProblem::above:
      return where + " is more than " + std::to_string(INT_MAX);
  }
  repeat = static_cast<int>(parsed.value);
  return "";
}

std::string meanText(double value) { return fixed(value, kMeanDecimals); }

std::vector<int> sweepSizes(int from, int to) {
  std::vector<int> sizes;
  for (long long n = from; n <= to; n *= 2) {
    sizes.push_back(static_cast<int>(n));
  }
  return sizes;
}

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

SweepRow measureSize(Shape shape, int n, int repeat, std::uint32_t sweepSeed,
                     const std::function<void(int)>& afterDraw) {
  SweepRow row;
  row.shape = shape;
  row.n = n;
  row.repeat = repeat;
  row.expected = expectationFor(shape, n);
  std::uint64_t comparesTotal = 0;
  std::uint64_t swapsTotal = 0;
  for (int draw = 0; draw < repeat; ++draw) {
    std::vector<int> a = generateValues(n, shape, drawSeed(sweepSeed, shape, n, draw));
    const CountsSince counted;
    insertionSortDescending(a.data(), n, false);
    const auto compares = static_cast<std::uint32_t>(counted.compares());
    const auto swaps = static_cast<std::uint32_t>(counted.swaps());
    row.comparesMin = draw == 0 ? compares : std::min(row.comparesMin, compares);
    row.comparesMax = std::max(row.comparesMax, compares);
    row.swapsMin = draw == 0 ? swaps : std::min(row.swapsMin, swaps);
    row.swapsMax = std::max(row.swapsMax, swaps);
    comparesTotal += compares;
    swapsTotal += swaps;
    if (afterDraw) {
      afterDraw(draw + 1);
    }
  }
  row.comparesMean = static_cast<double>(comparesTotal) / repeat;
  row.swapsMean = static_cast<double>(swapsTotal) / repeat;
  return row;
}

std::string sweepCsv(const std::vector<SweepRow>& rows) {
  std::string text =
      "shape,n,repeat,compares_min,compares_mean,compares_max,swaps_min,swaps_mean,swaps_max,"
      "compares_expected,swaps_expected\n";
  for (const SweepRow& row : rows) {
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

std::string sweepTable(const std::vector<SweepRow>& rows) {
  std::vector<Block> blocks;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const SweepRow& row = rows[k];
    const bool sameShape = k > 0 && rows[k - 1].shape == row.shape;
    if (!sameShape) {
      blocks.push_back({std::string(shapeName(row.shape)) + ": " + drawnAs(row.shape),
                        {{"n", "fewest", "mean", "expected", "most", "ratio", "fewest", "mean",
                          "expected", "most"}}});
    }
    const bool hasRatio = sameShape && rows[k - 1].comparesMean > 0;
    blocks.back().lines.push_back(
        {std::to_string(row.n), std::to_string(row.comparesMin), mean(row.comparesMean),
         mean(row.expected.compares), std::to_string(row.comparesMax),
         hasRatio ? fixed(row.comparesMean / rows[k - 1].comparesMean, kRatioDecimals) : "-",
         std::to_string(row.swapsMin), mean(row.swapsMean), mean(row.expected.swaps),
         std::to_string(row.swapsMax)});
  }
  // Columns 1 to 5 are the compares' figures, 6 to 9 the swaps'.
  constexpr std::size_t kComparesColumns = 5;
  constexpr std::size_t kSwapsColumns = 4;
  std::string side = alignedBlocks(
      blocks, {{1, kComparesColumns, "compares"}, {1 + kComparesColumns, kSwapsColumns, "swaps"}});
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
      const auto swapsStart = cells.begin() + 1 + kComparesColumns;
      compares[b].lines[line].assign(cells.begin(), swapsStart);
      swaps[b].lines[line].assign(cells.begin(), cells.begin() + 1);
      swaps[b].lines[line].insert(swaps[b].lines[line].end(), swapsStart, cells.end());
    }
  }
  return alignedBlocks(compares, {{1, kComparesColumns, "compares"}}) + "\n" +
         alignedBlocks(swaps, {{1, kSwapsColumns, "swaps"}});
}
