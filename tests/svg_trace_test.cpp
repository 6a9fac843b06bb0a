// The picture of the passes, read back by the structure it promises: a row
// per pass with that pass's figures, each value a bar in its role, heights in
// the order of the values; and a document that standard tools accept.
#include "svg_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pass_record.h"
#include "program_run.h"
#include "svg_reading.h"
#include "transcript_text.h"

namespace {

// What each pass of an insertion sort into non-increasing order does, read off
// the input alone: pass i moves its value left past every strictly smaller
// value among the first i (so it lands that many places left of i), which
// leaves the first i + 1 values stably sorted and the rest untouched.
std::vector<PassRecord> modelPasses(const std::vector<int>& input) {
  const std::vector<std::vector<int>> arrays = arraysAfterPasses(input);
  std::vector<PassRecord> passes;
  for (std::size_t i = 1; i < input.size(); ++i) {
    const auto passed = std::count_if(input.begin(), input.begin() + static_cast<long>(i),
                                      [&](int earlier) { return earlier < input[i]; });
    PassRecord record;
    record.pass = static_cast<int>(i);
    record.landedAt = static_cast<int>(i) - static_cast<int>(passed);
    record.compares = passed + (record.landedAt > 0 ? 1 : 0);
    record.writes = passed > 0 ? passed + 1 : 0;
    record.after = arrays[i - 1];
    passes.push_back(record);
  }
  return passes;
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

// The role every bar of a row must have, from the pass's record alone.
std::vector<std::string> expectedRoles(std::size_t count, int pass, int landedAt) {
  std::vector<std::string> roles;
  for (std::size_t k = 0; k < count; ++k) {
    const int at = static_cast<int>(k);
    if (at > pass) {
      roles.emplace_back("unreached");
    } else if (pass == 0 || at < landedAt) {
      roles.emplace_back("sorted");
    } else if (at == landedAt) {
      roles.emplace_back("placed");
    } else {
      roles.emplace_back("shifted");
    }
  }
  return roles;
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
    EXPECT_EQ(expectedRoles(testCase.input.size(), 0, 0), rolesOf(rows[0]));
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const PassRecord& record = passes[r - 1];
      SCOPED_TRACE("pass " + std::to_string(record.pass));
      EXPECT_EQ(record.pass, rows[r].pass);
      EXPECT_EQ(record.compares, rows[r].compares);
      EXPECT_EQ(record.writes, rows[r].writes);
      EXPECT_EQ(record.after, valuesOf(rows[r]));
      EXPECT_EQ(expectedRoles(record.after.size(), record.pass, record.landedAt), rolesOf(rows[r]));
    }
    for (const auto& row : rows) {
      for (std::size_t k = 1; k < row.bars.size(); ++k) {
        EXPECT_LT(row.bars[k - 1].x + row.bars[k - 1].width, row.bars[k].x)
            << "bars overlap or are out of order in row " << row.pass;
      }
    }
  }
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
       {{1, 0, 1, 2, {3, 1, 2}}, {2, 1, 2, 2, {3, 2, 1}}},
       {{"placed", "shifted", "unreached"}, {"sorted", "placed", "shifted"}}},
      {{2, 1, 3},
       {{1, 1, 1, 0, {2, 1, 3}}, {2, 0, 2, 3, {3, 2, 1}}},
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
  const std::string xmllint = XMLLINT_PATH;
  const std::string rsvgConvert = RSVG_CONVERT_PATH;
  ASSERT_EQ(std::string::npos, xmllint.find("NOTFOUND")) << "xmllint was not found (libxml2-utils)";
  ASSERT_EQ(std::string::npos, rsvgConvert.find("NOTFOUND"))
      << "rsvg-convert was not found (librsvg2-bin)";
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

    std::string path = testing::TempDir() + "svg-trace-XXXXXX";
    const int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path, std::ios::binary) << svg;
    Launch check;
    check.args = {"--noout", path};
    const ProgramRun checked = run(xmllint, check);
    EXPECT_EQ(0, checked.status) << checked.out << checked.err;
    // rsvg-convert writes only to a regular file.
    const std::string png = path + ".png";
    Launch render;
    render.args = {"-o", png, path};
    const ProgramRun rendered = run(rsvgConvert, render);
    EXPECT_EQ(0, rendered.status) << rendered.out << rendered.err;
    EXPECT_EQ("\x89PNG", readFile(png).substr(0, 4));
    std::remove(png.c_str());
    std::remove(path.c_str());
  }
}

}  // namespace
