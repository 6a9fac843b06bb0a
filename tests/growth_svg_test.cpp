// The growth picture of insertion-sort-explore --sweep, read back by the
// structure explore/pictures/growth_svg.h promises and set against the CSV of the same
// sweep: a series per shape with a marker at each mean, the reference lines on
// the same scale, and a document that standard tools accept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "svg_reading.h"
#include "test_support.h"
#include "transcript_text.h"

namespace {

constexpr const char* kExplore = EXPLORE_PATH;

struct Marker {
  int n = 0;
  std::string compares;  // as written, three decimals
  std::string colour;    // its fill, or its outline where it is hollow
  double x = 0;
  double y = 0;
};

struct Point {
  double x = 0;
  double y = 0;
};

struct Series {
  std::string shape;
  std::string marker;
  std::string colour;  // of its expectation line
  std::vector<Marker> means;
  std::vector<Point> expected;
};

std::vector<Point> pointsOf(const std::string& text) {
  std::vector<Point> points;
  std::istringstream in(text);
  for (std::string pair; in >> pair;) {
    const std::size_t comma = pair.find(',');
    points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
  }
  return points;
}

// The start tags of `element` with class `className` in [from, to).
std::vector<std::size_t> tagsOf(const std::string& svg, const std::string& element,
                                const std::string& className, std::size_t from = 0,
                                std::size_t to = std::string::npos) {
  std::vector<std::size_t> found;
  const std::string start = "<" + element + " ";
  for (std::size_t at = svg.find(start, from); at < to; at = svg.find(start, at + 1)) {
    const auto attributes = svgAttributes(svg, at);
    const auto named = attributes.find("class");
    if (named != attributes.end() && named->second == className) {
      found.push_back(at);
    }
  }
  return found;
}

std::vector<Series> readSeries(const std::string& svg) {
  std::vector<Series> all;
  for (const std::size_t start : tagsOf(svg, "g", "series")) {
    const auto group = svgAttributes(svg, start);
    Series series;
    series.shape = svgRequired(group, "data-shape");
    series.marker = svgRequired(group, "data-marker");
    const std::size_t end = svg.find("</g>", start);
    for (const std::size_t mean : tagsOf(svg, "path", "mean", start, end)) {
      const auto attributes = svgAttributes(svg, mean);
      Marker marker;
      marker.n = std::stoi(svgRequired(attributes, "data-n"));
      marker.compares = svgRequired(attributes, "data-compares");
      const std::string fill = svgRequired(attributes, "fill");
      marker.colour = fill == "none" ? svgRequired(attributes, "stroke") : fill;
      const std::string& transform = svgRequired(attributes, "transform");
      const std::string prefix = "translate(";
      EXPECT_EQ(0U, transform.rfind(prefix, 0)) << transform;
      const std::vector<Point> centre =
          pointsOf(transform.substr(prefix.size(), transform.size() - prefix.size() - 1));
      EXPECT_EQ(1U, centre.size()) << transform;
      if (!centre.empty()) {
        marker.x = centre[0].x;
        marker.y = centre[0].y;
      }
      series.means.push_back(marker);
    }
    const std::vector<std::size_t> expected = tagsOf(svg, "polyline", "expected", start, end);
    EXPECT_EQ(1U, expected.size()) << series.shape;
    if (!expected.empty()) {
      const auto line = svgAttributes(svg, expected[0]);
      series.expected = pointsOf(svgRequired(line, "points"));
      series.colour = svgRequired(line, "stroke");
    }
    all.push_back(series);
  }
  return all;
}

ProgramRun tool(const std::string& path, const std::vector<std::string>& args) {
  Launch launch;
  launch.args = args;
  return run(path, launch);
}

// The CSV's compares_mean by shape and n.
std::map<std::string, std::map<int, std::string>> csvMeans(const std::string& csv) {
  std::map<std::string, std::map<int, std::string>> means;
  const std::vector<std::string> rows = lines(csv);
  for (std::size_t k = 1; k < rows.size(); ++k) {
    std::vector<std::string> fields;
    std::istringstream in(rows[k]);
    for (std::string field; std::getline(in, field, ',');) {
      fields.push_back(field);
    }
    if (fields.size() > 4) {
      means[fields[0]][std::stoi(fields[1])] = fields[4];
    }
  }
  return means;
}

// The height of the reference line through `points` (two, at the plot's
// edges) at x.
double heightAt(const std::vector<Point>& points, double x) {
  const Point& a = points.front();
  const Point& b = points.back();
  return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

// Every series has a marker for each size from 2 to 512 at the CSV's mean, and
// the expectation line through the same sizes (through the markers, for the
// fixed shapes); returns every marker.
std::vector<Marker> expectMarkersAtTheMeans(
    const std::vector<Series>& series,
    const std::map<std::string, std::map<int, std::string>>& means) {
  std::vector<Marker> every;
  for (const Series& one : series) {
    SCOPED_TRACE(one.shape);
    // n = 1 costs nothing, which a log scale cannot show; 2 to 512 are drawn.
    EXPECT_EQ(9U, one.means.size());
    EXPECT_EQ(one.means.size(), one.expected.size());
    const bool fixed = one.shape != "random" && one.shape != "few";
    for (std::size_t k = 0; k < std::min(one.means.size(), one.expected.size()); ++k) {
      const Marker& marker = one.means[k];
      EXPECT_EQ(2 << k, marker.n);
      EXPECT_EQ(means.at(one.shape).at(marker.n), marker.compares) << marker.n;
      EXPECT_NEAR(marker.x, one.expected[k].x, 0.011);
      EXPECT_TRUE(!fixed || std::fabs(marker.y - one.expected[k].y) < 0.011) << marker.n;
      every.push_back(marker);
    }
  }
  return every;
}

// One scale for every marker: more compares higher up, larger n further right.
void expectOneScale(const std::vector<Marker>& markers) {
  for (const Marker& a : markers) {
    for (const Marker& b : markers) {
      const double ca = std::stod(a.compares);
      const double cb = std::stod(b.compares);
      EXPECT_EQ(ca > cb, a.y < b.y - 0.011) << a.compares << " against " << b.compares;
      EXPECT_EQ(a.n > b.n, a.x > b.x + 0.011) << a.n << " against " << b.n;
    }
  }
}

// Each series in a colour of its own, its markers in its line's.
void expectAColourPerSeries(const std::vector<Series>& series) {
  std::set<std::string> colours;
  for (const Series& one : series) {
    SCOPED_TRACE(one.shape);
    colours.insert(one.colour);
    for (const Marker& marker : one.means) {
      EXPECT_EQ(one.colour, marker.colour) << marker.n;
    }
  }
  EXPECT_EQ(series.size(), colours.size()) << "two series share a colour";
}

// The texts of the grid: the count axis's labels (right-aligned, from the
// bottom up) and the size axis's (centred, from left to right).
struct GridLabels {
  std::vector<std::string> counts;
  std::vector<std::string> sizes;
};

GridLabels gridLabels(const std::string& svg) {
  GridLabels labels;
  const std::size_t start = svg.find("<g class=\"grid\">");
  const std::size_t end = svg.find("</g>", start);
  for (const SvgText& text : readSvgTexts(svg, start, end)) {
    (text.centred ? labels.sizes : labels.counts).push_back(text.content);
  }
  return labels;
}

// A decade's label as a number: "0.1", "1000", "10⁴".
double decadeValue(const std::string& label) {
  const std::string ten = "10";
  if (label.size() > ten.size() && label.compare(0, ten.size(), ten) == 0 &&
      std::isdigit(static_cast<unsigned char>(label[ten.size()])) == 0) {
    const std::vector<std::string> superscripts = {"⁰", "¹", "²", "³", "⁴",
                                                   "⁵", "⁶", "⁷", "⁸", "⁹"};
    int power = 0;
    for (std::size_t at = ten.size(); at < label.size();) {
      const auto digit =
          std::find_if(superscripts.begin(), superscripts.end(),
                       [&](const std::string& d) { return label.compare(at, d.size(), d) == 0; });
      EXPECT_NE(superscripts.end(), digit) << label;
      if (digit == superscripts.end()) {
        return 0;
      }
      power = power * 10 + static_cast<int>(digit - superscripts.begin());
      at += digit->size();
    }
    return std::pow(10.0, power);
  }
  return std::stod(label);
}

// The count axis reaches from below the smallest mean to above the largest.
void expectTheCountAxisHoldsEveryMean(const std::vector<std::string>& counts,
                                      const std::vector<Series>& series) {
  ASSERT_FALSE(counts.empty());
  const double lowest = decadeValue(counts.front());
  const double highest = decadeValue(counts.back());
  for (const Series& one : series) {
    for (const Marker& marker : one.means) {
      const double mean = std::stod(marker.compares);
      EXPECT_TRUE(lowest <= mean && mean <= highest)
          << one.shape << " at " << marker.n << ": " << mean << " outside " << counts.front()
          << " to " << counts.back();
    }
  }
}

// The labels name each series once, by the shape they say they name.
std::vector<std::string> labelsOf(const std::string& svg) {
  std::vector<std::string> labelled;
  for (const std::size_t at : tagsOf(svg, "text", "label")) {
    const std::size_t body = svg.find('>', at) + 1;
    const std::string name = svg.substr(body, svg.find('<', body) - body);
    EXPECT_EQ(svgRequired(svgAttributes(svg, at), "data-shape"), name);
    labelled.push_back(name);
  }
  std::sort(labelled.begin(), labelled.end());
  return labelled;
}

// The reference lines come first, under the data, on the markers' scale: n
// just above the n - 1 of input in order, n^2/2 just above the n(n-1)/2 of
// ascending input, n^2/4 between them.
void expectReferencesUnderTheData(const std::string& svg, const std::vector<Series>& series) {
  std::map<std::string, std::vector<Point>> references;
  for (const std::size_t at : tagsOf(svg, "polyline", "reference")) {
    const auto attributes = svgAttributes(svg, at);
    references[svgRequired(attributes, "data-reference")] =
        pointsOf(svgRequired(attributes, "points"));
    EXPECT_LT(at, svg.find("<g class=\"series\""));
  }
  ASSERT_EQ(
      (std::vector<std::string>{"n", "n²/2", "n²/4"}),
      (std::vector<std::string>{references.begin()->first, std::next(references.begin())->first,
                                references.rbegin()->first}));
  for (const Series& one : series) {
    SCOPED_TRACE(one.shape);
    ASSERT_FALSE(one.means.empty());
    const Marker& last = one.means.back();  // 512 values
    const double n = heightAt(references["n"], last.x);
    const double quarter = heightAt(references["n²/4"], last.x);
    const double half = heightAt(references["n²/2"], last.x);
    if (one.shape == "descending" || one.shape == "equal") {
      EXPECT_TRUE(n < last.y && n > last.y - 1) << n << " against " << last.y;
    } else if (one.shape == "ascending") {
      EXPECT_TRUE(half < last.y && half > last.y - 1) << half << " against " << last.y;
    }
    EXPECT_TRUE(half < quarter && quarter < n);
  }
}

// Plain SVG with fixed sizes, which xmllint accepts and rsvg-convert renders.
void expectPlainSvgThatRenders(const std::string& svg, const std::string& path,
                               const std::string& png) {
  EXPECT_EQ(std::string::npos, svg.find("<script"));
  const auto page = svgAttributes(svg, svg.find("<svg "));
  EXPECT_EQ("0 0 " + page.at("width") + " " + page.at("height"), page.at("viewBox"));
  const ProgramRun xmllint = tool(toolPath(XMLLINT_PATH, "libxml2-utils"), {"--noout", path});
  EXPECT_EQ(0, xmllint.status) << xmllint.err;
  EXPECT_EQ("", xmllint.err);
  const ProgramRun rsvg =
      tool(toolPath(RSVG_CONVERT_PATH, "librsvg2-bin"), {"--output", png, path});
  EXPECT_EQ(0, rsvg.status) << rsvg.err;
  EXPECT_EQ("", rsvg.err);
  EXPECT_EQ("\x89PNG", readFile(png).substr(0, 4));
}

TEST(GrowthPictureTest, DrawsASeriesPerShapeWithAMarkerAtEachMean) {
  struct Case {
    const char* shape;
    std::vector<std::string> shapes;
  };
  const Case cases[] = {
      {"all", {"random", "descending", "ascending", "equal", "few"}},
      {"few", {"few"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    TempFolder folder;
    const std::string path = folder.file("growth.svg");
    Launch launch;
    launch.args = {"--sweep", "1..512", "--shape", c.shape, "--repeat", "4",
                   "--seed",  "3",      "--csv",   "--svg", path};
    const ProgramRun result = run(kExplore, launch);
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_EQ("", result.err);
    const std::string svg = readFile(path);
    const std::vector<Series> series = readSeries(svg);

    std::vector<std::string> shapes;
    std::set<std::string> markers;
    for (const Series& one : series) {
      shapes.push_back(one.shape);
      markers.insert(one.marker);
    }
    EXPECT_EQ(c.shapes, shapes);
    // Series that coincide (descending and equal) stay apart by their markers.
    EXPECT_EQ(shapes.size(), markers.size());
    std::sort(shapes.begin(), shapes.end());
    EXPECT_EQ(shapes, labelsOf(svg));
    expectOneScale(expectMarkersAtTheMeans(series, csvMeans(result.out)));
    expectAColourPerSeries(series);
    // Worked from the axes' rule: n from 2 to 512, a third of a doubling
    // beyond each, and counts from n^2/4 at the left edge (0.62) to n^2/2 at
    // the right (213000), in whole decades; every size labelled, as they fit.
    const GridLabels labels = gridLabels(svg);
    EXPECT_EQ((std::vector<std::string>{"0.1", "1", "10", "100", "1000", "10⁴", "10⁵", "10⁶"}),
              labels.counts);
    EXPECT_EQ((std::vector<std::string>{"2", "4", "8", "16", "32", "64", "128", "256", "512"}),
              labels.sizes);
    expectTheCountAxisHoldsEveryMean(labels.counts, series);
    expectReferencesUnderTheData(svg, series);
    expectPlainSvgThatRenders(svg, path, folder.file("growth.png"));
    EXPECT_NE(std::string::npos, svg.find(">Markers: the mean of 4 draws per size;"));
  }
}

TEST(GrowthPictureTest, TheCountAxisStartsAtTheDecadeBelowTheLeastCount) {
  // n from 4 to 64: the least count is n^2/4 at the left edge, 2.46, under
  // the 3 compares of four values in order, so the axis starts at 1, not 10.
  Launch launch;
  launch.args = {"--sweep", "4..64", "--shape", "descending", "--repeat", "1", "--svg", "-"};
  const ProgramRun result = run(kExplore, launch);
  ASSERT_EQ(0, result.status) << result.err;
  const std::vector<Series> series = readSeries(result.out);
  const GridLabels labels = gridLabels(result.out);
  EXPECT_EQ((std::vector<std::string>{"1", "10", "100", "1000", "10⁴"}), labels.counts);
  expectTheCountAxisHoldsEveryMean(labels.counts, series);
  EXPECT_NE(std::string::npos, result.out.find(">Markers: the mean of 1 draw per size;"));
}

TEST(GrowthPictureTest, SmallestFirstDrawsAscendingAtTheBottomAndSaysItsOrder) {
  Launch launch;
  launch.args = {"--sweep", "2..64",   "--shape",        "all",   "--repeat", "2", "--seed",
                 "5",       "--order", "smallest-first", "--svg", "-"};
  const ProgramRun result = run(kExplore, launch);
  ASSERT_EQ(0, result.status) << result.err;
  std::map<std::string, std::vector<std::string>> means;
  for (const Series& one : readSeries(result.out)) {
    for (const Marker& marker : one.means) {
      means[one.shape].push_back(marker.compares);
    }
  }
  // Worked by hand: smallest first, 1 2 ... n is in order (n - 1 compares)
  // and n ... 2 1 the worst case (n(n - 1)/2), for n = 2 to 64.
  EXPECT_EQ((std::vector<std::string>{"1.000", "3.000", "7.000", "15.000", "31.000", "63.000"}),
            means["ascending"]);
  EXPECT_EQ(
      (std::vector<std::string>{"1.000", "6.000", "28.000", "120.000", "496.000", "2016.000"}),
      means["descending"]);
  EXPECT_NE(
      std::string::npos,
      result.out.find("--sweep 2..64 --shape all --repeat 2 --seed 5 --order smallest-first"));
}

// The file is tried before the sweep's work, so that a sweep of minutes does
// not end in a picture that cannot be written.
TEST(GrowthPictureTest, APictureThatCannotBeWrittenStopsTheSweepFirst) {
  TempFolder folder;
  const std::string path = folder.file("growth.svg");
  writeFile(path, "an earlier picture");
  chmod(folder.path().c_str(), 0555);
  Launch launch;
  launch.args = {"--sweep", "8..32", "--shape", "ascending", "--csv", "--svg", path};
  launch.unprivileged = true;
  const ProgramRun result = run(kExplore, launch);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("insertion-sort-explore: cannot write '" + path + "': Permission denied\n", result.err);
  EXPECT_EQ("", result.out);
  EXPECT_EQ("an earlier picture", readFile(path));
  EXPECT_EQ(std::vector<std::string>{"growth.svg"}, folder.names());
}

TEST(GrowthPictureTest, ToStandardOutputTakesThePlaceOfTheTable) {
  Launch launch;
  launch.args = {"--sweep", "8..32", "--shape", "all", "--seed", "4", "--svg", "-"};
  const ProgramRun result = run(kExplore, launch);
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0U, result.out.find("<?xml ")) << result.out.substr(0, 80);
  EXPECT_EQ(std::string::npos, result.out.find("Sweep: "));
  EXPECT_EQ(5U, readSeries(result.out).size());
}

}  // namespace
