// Reads the rows and bars of a picture drawn by svgTrace() back out of its
// SVG text, by the structure explore/pictures/svg_trace.h documents: each
// <g class="row" ...> with its data- attributes, and in it each
// <rect class="bar ROLE" data-value="V" ...> and each <text>. Anything else
// is ignored. Throws std::runtime_error on a row or bar that lacks what it
// should carry.
#ifndef TESTS_SVG_READING_H
#define TESTS_SVG_READING_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct SvgBar {
  int value = 0;
  std::string role;  // placed, shifted, sorted or unreached
  std::string fill;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double extent = 0;  // signed: positive stands up from the baseline, negative hangs down
};

// A line of text: where its baseline starts (or, anchored in the middle,
// centres), its font size (the document's 12 unless it sets one) and words.
struct SvgText {
  double x = 0;
  double y = 0;
  double fontSize = 12;
  bool centred = false;
  std::string content;
};

struct SvgRow {
  int pass = 0;
  long long compares = 0;
  long long writes = 0;
  double baseline = 0;
  double top = 0;  // the band the row takes
  double bottom = 0;
  std::vector<SvgBar> bars;    // in document order
  std::vector<SvgText> texts;  // in document order
};

// The attributes of the start tag that begins at `tagStart` (at its '<').
inline std::map<std::string, std::string> svgAttributes(const std::string& svg,
                                                        std::size_t tagStart) {
  const std::size_t tagEnd = svg.find('>', tagStart);
  if (tagEnd == std::string::npos) {
    throw std::runtime_error("unterminated tag at " + std::to_string(tagStart));
  }
  std::map<std::string, std::string> attributes;
  std::size_t at = svg.find_first_of(" \t\r\n", tagStart);
  while (at < tagEnd) {
    const std::size_t nameStart = svg.find_first_not_of(" \t\r\n/", at);
    if (nameStart >= tagEnd) {
      break;
    }
    const std::size_t equals = svg.find('=', nameStart);
    if (equals >= tagEnd || equals + 1 >= tagEnd) {
      throw std::runtime_error("attribute without a value at " + std::to_string(nameStart));
    }
    const char quote = svg[equals + 1];
    const std::size_t valueEnd = svg.find(quote, equals + 2);
    if ((quote != '"' && quote != '\'') || valueEnd >= tagEnd) {
      throw std::runtime_error("unquoted attribute at " + std::to_string(nameStart));
    }
    attributes[svg.substr(nameStart, equals - nameStart)] =
        svg.substr(equals + 2, valueEnd - equals - 2);
    at = valueEnd + 1;
  }
  return attributes;
}

inline const std::string& svgRequired(const std::map<std::string, std::string>& attributes,
                                      const std::string& name) {
  const auto found = attributes.find(name);
  if (found == attributes.end()) {
    throw std::runtime_error("missing attribute " + name);
  }
  return found->second;
}

// Every <text> from `from` up to `to`, its content as written (the picture
// writes no markup inside one).
inline std::vector<SvgText> readSvgTexts(const std::string& svg, std::size_t from,
                                         std::size_t to = std::string::npos) {
  std::vector<SvgText> texts;
  for (std::size_t at = svg.find("<text", from); at < to; at = svg.find("<text", at + 1)) {
    const auto attributes = svgAttributes(svg, at);
    SvgText text;
    text.x = std::stod(svgRequired(attributes, "x"));
    text.y = std::stod(svgRequired(attributes, "y"));
    const auto size = attributes.find("font-size");
    if (size != attributes.end()) {
      text.fontSize = std::stod(size->second);
    }
    const auto anchor = attributes.find("text-anchor");
    text.centred = anchor != attributes.end() && anchor->second == "middle";
    const std::size_t start = svg.find('>', at) + 1;
    const std::size_t end = svg.find("</text>", start);
    if (end == std::string::npos) {
      throw std::runtime_error("text without an end at " + std::to_string(at));
    }
    text.content = svg.substr(start, end - start);
    texts.push_back(text);
  }
  return texts;
}

inline std::vector<SvgRow> readSvgRows(const std::string& svg) {
  std::vector<SvgRow> rows;
  const std::string rowTag = "<g class=\"row\"";
  for (std::size_t rowStart = svg.find(rowTag); rowStart != std::string::npos;
       rowStart = svg.find(rowTag, rowStart + 1)) {
    const auto attributes = svgAttributes(svg, rowStart);
    SvgRow row;
    row.pass = std::stoi(svgRequired(attributes, "data-pass"));
    row.compares = std::stoll(svgRequired(attributes, "data-compares"));
    row.writes = std::stoll(svgRequired(attributes, "data-writes"));
    row.baseline = std::stod(svgRequired(attributes, "data-baseline"));
    row.top = std::stod(svgRequired(attributes, "data-top"));
    row.bottom = std::stod(svgRequired(attributes, "data-bottom"));
    const std::size_t rowEnd = svg.find("</g>", rowStart);
    if (rowEnd == std::string::npos) {
      throw std::runtime_error("row without an end at " + std::to_string(rowStart));
    }
    for (std::size_t rect = svg.find("<rect", rowStart); rect < rowEnd;
         rect = svg.find("<rect", rect + 1)) {
      const auto bar = svgAttributes(svg, rect);
      const auto found = bar.find("class");
      const std::string prefix = "bar ";
      if (found == bar.end() || found->second.compare(0, prefix.size(), prefix) != 0) {
        continue;
      }
      SvgBar read;
      read.role = found->second.substr(prefix.size());
      read.value = std::stoi(svgRequired(bar, "data-value"));
      read.fill = svgRequired(bar, "fill");
      read.x = std::stod(svgRequired(bar, "x"));
      read.y = std::stod(svgRequired(bar, "y"));
      read.width = std::stod(svgRequired(bar, "width"));
      read.height = std::stod(svgRequired(bar, "height"));
      // Coordinates are written to hundredths; so is the extent, exactly.
      read.extent = std::round((2 * row.baseline - 2 * read.y - read.height) * 100) / 100;
      row.bars.push_back(read);
    }
    row.texts = readSvgTexts(svg, rowStart, rowEnd);
    rows.push_back(row);
  }
  return rows;
}

// The values of a row's bars, and their roles, in document order.
inline std::vector<int> valuesOf(const SvgRow& row) {
  std::vector<int> values;
  std::transform(row.bars.begin(), row.bars.end(), std::back_inserter(values),
                 [](const SvgBar& bar) { return bar.value; });
  return values;
}

inline std::vector<std::string> rolesOf(const SvgRow& row) {
  std::vector<std::string> roles;
  std::transform(row.bars.begin(), row.bars.end(), std::back_inserter(roles),
                 [](const SvgBar& bar) { return bar.role; });
  return roles;
}

#endif  // TESTS_SVG_READING_H
