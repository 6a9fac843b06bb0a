// The picture of the passes, read back by the structure it promises: a row
// per pass with that pass's figures, each value a bar in its role, heights in
// the order of the values; and a document that standard tools accept.
#include "svg_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pass_record.h"
#include "program_run.h"
#include "svg_reading.h"
#include "test_support.h"
#include "transcript_text.h"

namespace {

// What each pass of an insertion sort into non-increasing order does, read off
// the input alone: pass i moves its value left past every strictly smaller
// value among the first i (so it lands that many places left of i), which
// leaves the first i + 1 values stably sorted and the rest untouched.
std::vector<PassRecord> modelPasses(const std::vector<int>& input) {
  std::vector<PassRecord> passes;
  for (std::size_t i = 1; i < input.size(); ++i) {
    const auto passed = std::count_if(input.begin(), input.begin() + static_cast<long>(i),
                                      [&](int earlier) { return earlier < input[i]; });
    PassRecord record;
    record.pass = static_cast<int>(i);
    record.down = static_cast<int>(i) - static_cast<int>(passed);
    record.compares = passed + (record.down > 0 ? 1 : 0);
    record.writes = passed > 0 ? passed + 1 : 0;
    passes.push_back(record);
  }
  return passes;
}

// A pass as the picture reads it: its number, where the held value went down,
// and its compares and writes.
PassRecord drawn(int pass, int down, long long compares, long long writes) {
  PassRecord record;
  record.pass = pass;
  record.down = down;
  record.compares = compares;
  record.writes = writes;
  return record;
}

struct PictureCase {
  const char* name;
  std::vector<int> input;
};

std::vector<int> sixtyFourValues() {
  std::vector<int> values;
  values.reserve(64);
  for (int k = 0; k < 64; ++k) {
    values.push_back((k * 37) % 64 - 20);  // every value in -20..43 once, well mixed
  }
  return values;
}

const std::vector<PictureCase>& pictureCases() {
  static const std::vector<PictureCase> cases = {
      {"distinct", {7, 3, 12, 9, 1, 10, 5, 2, 8}},
      {"repeats", {7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8}},
      {"all equal", {4, 4, 4, 4, 4}},
      {"already in order", {9, 6, 5, 2}},
      {"in reverse order", {1, 2, 3, 4, 5, 6}},
      {"large values close together", {1005, 1001, 1003, 1000, 1004}},
      {"negatives only", {-3, -1, -7, -1, -12}},
      {"mixed signs", {-3, 5, 0, -8, 2, 0, 11, -1}},
      {"zero and positives", {0, 3, 0, 1}},
      {"all zero", {0, 0, 0}},
      {"extremes of int", {INT_MIN, 0, INT_MAX, -1, 1, INT_MIN, INT_MAX}},
      {"a single value", {5}},
      {"64 values", sixtyFourValues()},
  };
  return cases;
}

// The role of every bar in every row, from what moved: each value is
// followed by where it stands (its first index in the input, so equal values
// stay apart), and after pass i the value that stood at i is the placed one,
// those one place right of where they stood before the pass the shifted
// ones, the rest of the first i + 1 the sorted ones. Row 0 is the input: its
// first value a sorted part of one.
std::vector<std::vector<std::string>> rolesFromMovement(const std::vector<int>& input) {
  std::vector<std::size_t> order(input.size());  // which input value stands at each place
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> first(input.size(), "unreached");
  if (!first.empty()) {
    first[0] = "sorted";
  }
  rows.push_back(first);
  for (std::size_t i = 1; i < input.size(); ++i) {
    std::vector<std::size_t> before = order;
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     [&](std::size_t x, std::size_t y) { return input[x] > input[y]; });
    std::vector<std::string> roles(input.size(), "unreached");
    for (std::size_t k = 0; k <= i; ++k) {
      const auto was = static_cast<std::size_t>(std::find(before.begin(), before.end(), order[k]) -
                                                before.begin());
      roles[k] = order[k] == i ? "placed" : was + 1 == k ? "shifted" : "sorted";
    }
    rows.push_back(roles);
  }
  return rows;
}

TEST(SvgTraceTest, DrawsARowPerPassWithItsFiguresAndRoles) {
  for (const auto& testCase : pictureCases()) {
    SCOPED_TRACE(testCase.name);
    const auto passes = modelPasses(testCase.input);
    const auto rows = readSvgRows(svgTrace(testCase.input, passes));
    ASSERT_EQ(passes.size() + 1, rows.size());

    EXPECT_EQ(0, rows[0].pass);
    EXPECT_EQ(0, rows[0].compares);
    EXPECT_EQ(0, rows[0].writes);
    EXPECT_EQ(testCase.input, valuesOf(rows[0]));
    const auto roles = rolesFromMovement(testCase.input);
    EXPECT_EQ(roles[0], rolesOf(rows[0]));
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const PassRecord& record = passes[r - 1];
      SCOPED_TRACE("pass " + std::to_string(record.pass));
      EXPECT_EQ(record.pass, rows[r].pass);
      EXPECT_EQ(record.compares, rows[r].compares);
      EXPECT_EQ(record.writes, rows[r].writes);
      // The array after the pass, replayed by the picture from the input.
      EXPECT_EQ(arraysAfterPasses(testCase.input)[r - 1], valuesOf(rows[r]));
      EXPECT_EQ(roles[r], rolesOf(rows[r]));
    }
    for (const auto& row : rows) {
      for (std::size_t k = 1; k < row.bars.size(); ++k) {
        EXPECT_LT(row.bars[k - 1].x + row.bars[k - 1].width, row.bars[k].x)
            << "bars overlap or are out of order in row " << row.pass;
      }
    }
  }
}

TEST(SvgTraceTest, EachRoleIsDrawnInAColourOfItsOwn) {
  std::map<std::string, std::set<std::string>> fills;  // by role
  for (const auto& testCase : pictureCases()) {
    for (const SvgRow& row : readSvgRows(svgTrace(testCase.input, modelPasses(testCase.input)))) {
      for (const SvgBar& bar : row.bars) {
        fills[bar.role].insert(bar.fill);
      }
    }
  }
  std::set<std::string> distinct;
  for (const char* role : {"placed", "shifted", "sorted", "unreached"}) {
    SCOPED_TRACE(role);
    ASSERT_EQ(1U, fills[role].size()) << "drawn in more than one colour, or never";
    distinct.insert(*fills[role].begin());
  }
  EXPECT_EQ(4U, distinct.size()) << "two roles share a colour";
}

// Hand-worked passes, so the roles are pinned by more than the rule above.
TEST(SvgTraceTest, MarksThePlacedAndShiftedBarsOfWorkedPasses) {
  struct Worked {
    std::vector<int> input;
    std::vector<PassRecord> passes;
    std::vector<std::vector<std::string>> roles;  // of the pass rows
  };
  const std::vector<Worked> cases = {
      {{1, 3, 2},
       {drawn(1, 0, 1, 2), drawn(2, 1, 2, 2)},
       {{"placed", "shifted", "unreached"}, {"sorted", "placed", "shifted"}}},
      {{2, 1, 3},
       {drawn(1, 1, 1, 0), drawn(2, 0, 2, 3)},
       {{"sorted", "placed", "unreached"}, {"placed", "shifted", "shifted"}}},
  };
  for (const auto& worked : cases) {
    const auto rows = readSvgRows(svgTrace(worked.input, worked.passes));
    ASSERT_EQ(worked.passes.size() + 1, rows.size());
    EXPECT_EQ((std::vector<std::string>{"sorted", "unreached", "unreached"}), rolesOf(rows[0]));
    for (std::size_t r = 1; r < rows.size(); ++r) {
      EXPECT_EQ(worked.roles[r - 1], rolesOf(rows[r])) << "pass " << r;
    }
  }
}

TEST(SvgTraceTest, BarHeightsFollowTheValues) {
  for (const auto& testCase : pictureCases()) {
    SCOPED_TRACE(testCase.name);
    const auto rows = readSvgRows(svgTrace(testCase.input, modelPasses(testCase.input)));
    const bool straddlesZero =
        *std::min_element(testCase.input.begin(), testCase.input.end()) <= 0 &&
        *std::max_element(testCase.input.begin(), testCase.input.end()) >= 0;
    // One scale for the whole picture: each value has one extent, in every row.
    std::map<int, double> extentOf;
    for (const auto& row : rows) {
      for (const auto& bar : row.bars) {
        const auto [known, isNew] = extentOf.emplace(bar.value, bar.extent);
        EXPECT_EQ(known->second, bar.extent) << "value " << bar.value << " in row " << row.pass;
        EXPECT_GT(bar.height, 0) << "value " << bar.value << " is invisible";
        if (bar.value < 0) {
          EXPECT_LT(bar.extent, 0) << "negative " << bar.value << " does not hang down";
          EXPECT_EQ(row.baseline, bar.y);
        } else if (bar.value > 0) {
          EXPECT_GT(bar.extent, 0) << "positive " << bar.value << " does not stand up";
          EXPECT_NEAR(row.baseline, bar.y + bar.height, 1e-9);
        } else if (straddlesZero) {
          EXPECT_EQ(0, bar.extent) << "zero is not centred on the zero line";
        }
      }
    }
    // std::map orders by value: every next value must have a longer extent.
    for (auto next = extentOf.begin(); next != extentOf.end(); ++next) {
      if (next != extentOf.begin()) {
        EXPECT_LT(std::prev(next)->second, next->second)
            << "value " << std::prev(next)->first << " is not below " << next->first;
      }
    }
  }
}

// The attributes of every start tag, lower-cased names first.
std::vector<std::string> attributeNames(const std::string& svg) {
  std::vector<std::string> names;
  for (std::size_t tag = svg.find('<'); tag != std::string::npos; tag = svg.find('<', tag + 1)) {
    if (tag + 1 < svg.size() && std::isalpha(static_cast<unsigned char>(svg[tag + 1])) != 0) {
      for (const auto& [name, value] : svgAttributes(svg, tag)) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        names.push_back(lower);
      }
    }
  }
  return names;
}

TEST(SvgTraceTest, IsWellFormedPlainSvgThatRenders) {
  const std::string xmllint = toolPath(XMLLINT_PATH, "libxml2-utils");
  const std::string rsvgConvert = toolPath(RSVG_CONVERT_PATH, "librsvg2-bin");
  const TempFolder folder;
  for (const auto& testCase : pictureCases()) {
    SCOPED_TRACE(testCase.name);
    const std::string svg = svgTrace(testCase.input, modelPasses(testCase.input));
    EXPECT_EQ(std::string::npos, svg.find("<script"));
    for (const auto& name : attributeNames(svg)) {
      EXPECT_NE(0, name.compare(0, 2, "on")) << "event attribute " << name;
    }
    EXPECT_NE(std::string::npos, svg.find("<title>"));
    // Fixed sizes: the viewBox is the page, in the same units.
    const std::size_t root = svg.find("<svg ");
    ASSERT_NE(std::string::npos, root);
    const auto page = svgAttributes(svg, root);
    ASSERT_EQ(1, page.count("width"));
    ASSERT_EQ(1, page.count("height"));
    ASSERT_EQ(1, page.count("viewBox"));
    EXPECT_EQ("0 0 " + page.at("width") + " " + page.at("height"), page.at("viewBox"));

    const std::string path = folder.file("picture.svg");
    writeFile(path, svg);
    Launch check;
    check.args = {"--noout", path};
    const ProgramRun checked = run(xmllint, check);
    EXPECT_EQ(0, checked.status) << checked.out << checked.err;
    // rsvg-convert writes only to a regular file.
    const std::string png = folder.file("picture.png");
    Launch render;
    render.args = {"-o", png, path};
    const ProgramRun rendered = run(rsvgConvert, render);
    EXPECT_EQ(0, rendered.status) << rendered.out << rendered.err;
    EXPECT_EQ("\x89PNG", readFile(png).substr(0, 4));
  }
}

}  // namespace

namespace {

// Whether a line of 12-unit DejaVu Sans text lies within [top, bottom]:
// capitals and digits rise less than an em above the baseline, and only
// letters with descenders and commas go below it, by less than a quarter em.
bool textWithin(const SvgText& text, double top, double bottom) {
  const bool descends = text.content.find_first_of("gjpqy,;") != std::string::npos;
  return text.y - text.fontSize >= top && text.y + (descends ? text.fontSize / 4 : 0) <= bottom;
}

TEST(SvgTraceTest, EveryRowKeepsToItsOwnBand) {
  std::vector<PictureCase> cases = pictureCases();
  // Short bars under taller labels.
  cases.push_back({"zeros only", {0, 0, 0, 0}});
  cases.push_back({"values close to zero", {0, 1, -1, 0}});
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const std::string svg = svgTrace(testCase.input, modelPasses(testCase.input));
    const auto rows = readSvgRows(svg);
    const auto page = svgAttributes(svg, svg.find("<svg "));
    // The header is everything drawn before the first row.
    double headerBottom = 0;
    const std::size_t firstRow = svg.find("<g class=\"row\"");
    for (const SvgText& text : readSvgTexts(svg, 0, firstRow)) {
      headerBottom = std::max(headerBottom, text.y + text.fontSize / 4);
    }
    double above = headerBottom;
    for (const auto& row : rows) {
      SCOPED_TRACE("row " + std::to_string(row.pass));
      EXPECT_LE(above, row.top) << "overlaps what comes before it";
      EXPECT_LT(row.top, row.bottom);
      for (const auto& bar : row.bars) {
        EXPECT_GE(bar.y, row.top) << "bar of " << bar.value << " pokes out at the top";
        EXPECT_LE(bar.y + bar.height, row.bottom) << "bar of " << bar.value << " at the bottom";
      }
      for (const auto& text : row.texts) {
        EXPECT_TRUE(textWithin(text, row.top, row.bottom))
            << "'" << text.content << "' at " << text.y;
      }
      above = row.bottom;
    }
    EXPECT_LE(above, std::stod(page.at("height")));
  }
}

// The second label line of every row, in order.
std::vector<std::string> rowLabels(const std::string& svg) {
  const std::vector<SvgRow> rows = readSvgRows(svg);
  std::vector<std::string> labels;
  std::transform(rows.begin(), rows.end(), std::back_inserter(labels), [](const SvgRow& row) {
    return row.texts.size() > 1 ? row.texts[1].content : "";
  });
  return labels;
}

TEST(SvgTraceTest, CountsAreWordsInTheSingularOrPlural) {
  struct Case {
    std::vector<int> input;
    std::vector<PassRecord> passes;
    std::string title;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {{5}, {}, "1 value, 0 compares, 0 swaps", {"1 value"}},
      // Stops at once against its neighbour: one compare, nothing moves.
      {{2, 1},
       {drawn(1, 1, 1, 0)},
       "2 values, 1 compare, 0 swaps",
       {"2 values", "1 compare, 0 swaps"}},
      // Passes its neighbour and reaches the front: one compare, two writes.
      {{1, 2},
       {drawn(1, 0, 1, 2)},
       "2 values, 1 compare, 2 swaps",
       {"2 values", "1 compare, 2 swaps"}},
      {{1, 3, 2},
       {drawn(1, 0, 1, 2), drawn(2, 1, 2, 2)},
       "3 values, 3 compares, 4 swaps",
       {"3 values", "1 compare, 2 swaps", "2 compares, 2 swaps"}},
      // No pass of the sort writes once, but the words do not depend on it.
      {{1, 2},
       {drawn(1, 1, 0, 1)},
       "2 values, 0 compares, 1 swap",
       {"2 values", "0 compares, 1 swap"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string svg = svgTrace(c.input, c.passes);
    const auto texts = readSvgTexts(svg, 0);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ("Insertion sort, largest first: " + c.title, texts[0].content);
    EXPECT_EQ(c.labels, rowLabels(svg));
    // Under the legend, what the count of swaps counts.
    EXPECT_NE(std::string::npos,
              svg.find(">A swap here is one element write: a shift one place right, or the "
                       "put-down.</text>"));
  }
  EXPECT_NE(std::string::npos,
            svgTrace({2, 1}, {drawn(1, 1, 1, 0)}).find("In all 1 compare and 0 swaps.</desc>"));
}

// Values are written under their bars while the longest of them, its minus
// sign included, fits: up to 6 characters for up to 18 values, 5 for 19 to
// 21, 4 for 22 to 25, 3 for 26 to 32, 2 for 33 to 45 and 1 for 46 to 64.
TEST(SvgTraceTest, WritesTheValuesUnderTheBarsWhileTheyFit) {
  struct Case {
    std::size_t count;
    int longest;  // the value with the most characters; the others are 1
    bool written;
  };
  const Case cases[] = {
      {1, 999999, true},    {18, 999999, true}, {18, -99999, true},  {18, 1000000, false},
      {18, -999999, false}, {19, 99999, true},  {19, 100000, false}, {21, 99999, true},
      {22, 99999, false},   {22, 9999, true},   {25, 9999, true},    {26, 9999, false},
      {26, 999, true},      {32, 999, true},    {33, 999, false},    {33, 99, true},
      {45, 99, true},       {46, 99, false},    {46, 9, true},       {64, 9, true},
      {64, 10, false},      {64, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " values, the longest " + std::to_string(c.longest));
    std::vector<int> input(c.count, 1);
    input[c.count / 2] = c.longest;
    const auto rows = readSvgRows(svgTrace(input, modelPasses(input)));
    for (const auto& row : rows) {
      std::vector<std::string> written;
      for (const auto& text : row.texts) {
        if (text.centred) {
          written.push_back(text.content);
        }
      }
      if (!c.written) {
        EXPECT_EQ(std::vector<std::string>{}, written) << "row " << row.pass;
        continue;
      }
      // Each under its own bar: centred on it, below everything it draws.
      ASSERT_EQ(row.bars.size(), written.size()) << "row " << row.pass;
      std::size_t k = 0;
      for (const auto& text : row.texts) {
        if (!text.centred) {
          continue;
        }
        const SvgBar& bar = row.bars[k++];
        EXPECT_EQ(std::to_string(bar.value), text.content);
        EXPECT_NEAR(bar.x + bar.width / 2, text.x, 0.011);
        EXPECT_GE(text.y - text.fontSize, std::max(bar.y + bar.height, row.baseline) - 0.011);
      }
    }
  }
}

}  // namespace
