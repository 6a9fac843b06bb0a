#include "svg_trace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "quoting.h"
#include "sort_order.h"
#include "step_words.h"

namespace {

// Every length is kept in hundredths of a user unit, so that coordinates are
// exact integers until they are written, and a bar's extent and position
// agree to the last digit.
using Units = long long;

constexpr Units unit = 100;
constexpr Units decimal = 10;

// The page.
constexpr Units margin = 16 * unit;
constexpr Units titleBaseline = 14 * unit;
constexpr Units legendTop = 28 * unit;
constexpr Units headerHeight = 62 * unit;
constexpr Units noteHeight = 12 * unit;  // the line that explains the zero line
constexpr Units noteBaseline = 30 * unit;
constexpr Units charWidth = 7 * unit;  // generous for one character of 12-unit text
constexpr Units swatch = 14 * unit;
constexpr Units swatchGap = 6 * unit;
constexpr Units swatchTextBaseline = 11 * unit;
constexpr Units legendItemGap = 18 * unit;

// The rows.
constexpr Units labelWidth = 150 * unit;
constexpr Units labelFirstLine = 16 * unit;
constexpr Units labelSecondLine = 31 * unit;
constexpr Units labelHeight = 35 * unit;  // the two lines, the descent of the second included
constexpr Units span = 48 * unit;         // the longest bar
constexpr Units stub = 4 * unit;          // the shortest, so that no value vanishes
constexpr Units rowGap = 14 * unit;
constexpr Units valueLine = 14 * unit;
constexpr Units valueBaseline = 12 * unit;
constexpr Units valueCharWidth = 6 * unit;  // one character of 10-unit text
constexpr Units valueGap = 4 * unit;        // so that neighbouring values read apart
constexpr Units zeroLineOverhang = 4 * unit;

// Bars: wide for a few values, narrow for many.
constexpr Units barsWidth = 720 * unit;
constexpr Units widestSlot = 40 * unit;
constexpr Units narrowestSlot = 12 * unit;
constexpr Units narrowestBarGap = 2 * unit;
constexpr Units slotsPerGap = 4;

// Okabe-Ito colours for this pass's news, and greys for the rest.
constexpr const char* placedColour = "#D55E00";     // vermillion
constexpr const char* shiftedColour = "#56B4E9";    // sky blue
constexpr const char* sortedColour = "#4D4D4D";     // dark grey
constexpr const char* unreachedColour = "#D9D9D9";  // light grey
constexpr const char* inkColour = "#000000";
constexpr const char* paperColour = "#FFFFFF";

std::string number(Units hundredths) {
  const Units magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / unit);
  const Units fraction = magnitude % unit;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / decimal);
    if (fraction % decimal != 0) {
      text += static_cast<char>('0' + fraction % decimal);
    }
  }
  return text;
}

std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + R"(=")" + value + '"';
}

// How values map to signed bar extents, one scale for every row.
class Scale {
 public:
  explicit Scale(const std::vector<int>& values) {
    if (!values.empty()) {
      low_ = *std::min_element(values.begin(), values.end());
      high_ = *std::max_element(values.begin(), values.end());
      hasZero_ = std::find(values.begin(), values.end(), 0) != values.end();
    }
    zeroLine_ = low_ <= 0 && high_ >= 0;
    if (zeroLine_) {
      above_ = high_ > 0 ? extent(high_) : stub / 2;
      below_ = low_ < 0 ? -extent(low_) : stub / 2;
    } else if (low_ > 0) {
      above_ = span;
    } else {
      below_ = span;
    }
  }

  // Positive: the bar stands up from the baseline; negative: it hangs down.
  [[nodiscard]] Units extent(int value) const {
    const double range = static_cast<double>(high_) - static_cast<double>(low_);
    if (zeroLine_) {
      if (value == 0) {
        return 0;
      }
      const double perValue = range > 0 ? static_cast<double>(span - 2 * stub) / range : 0.0;
      const Units length = stub + std::llround(std::fabs(static_cast<double>(value)) * perValue);
      return value > 0 ? length : -length;
    }
    if (range == 0) {
      return low_ > 0 ? span : -span;
    }
    // One-signed values are measured from the edge nearest zero.
    const double fromEdge =
        low_ > 0 ? static_cast<double>(value) - low_ : high_ - static_cast<double>(value);
    const Units length = stub + std::llround(fromEdge * static_cast<double>(span - stub) / range);
    return low_ > 0 ? length : -length;
  }

  [[nodiscard]] bool zeroLine() const { return zeroLine_; }
  // What a reader needs to be told about the baseline, if anything.
  [[nodiscard]] std::string note() const {
    if (!zeroLine_) {
      return low_ > 0
                 ? ""
                 : "All values are negative: bars hang down, the longer the smaller the value.";
    }
    std::string note = "The black line is zero";
    if (low_ < 0) {
      note += ": bars below it are negative values";
    }
    if (hasZero_) {
      note += low_ < 0 ? ", a zero is a short tick on it" : ": a zero is a short tick on it";
    }
    return note + ".";
  }
  [[nodiscard]] Units above() const { return above_; }
  [[nodiscard]] Units below() const { return below_; }

 private:
  int low_ = 0;
  int high_ = 0;
  Units above_ = 0;  // room a row needs above its baseline
  Units below_ = 0;  // and below it
  bool zeroLine_ = false;
  bool hasZero_ = false;
};

enum class Role { placed, shifted, sorted, unreached };

const char* nameOf(Role role) {
  switch (role) {
    case Role::placed:
      return "placed";
    case Role::shifted:
      return "shifted";
    case Role::sorted:
      return "sorted";
    case Role::unreached:
      break;
  }
  return "unreached";
}

// The fill, and for the placed bar an outline, so it stands out without colour.
std::string paintOf(Role role) {
  switch (role) {
    case Role::placed:
      return attribute("fill", placedColour) + attribute("stroke", inkColour) +
             attribute("stroke-width", "2");
    case Role::shifted:
      return attribute("fill", shiftedColour);
    case Role::sorted:
      return attribute("fill", sortedColour);
    case Role::unreached:
      break;
  }
  return attribute("fill", unreachedColour);
}

// The role of index k in the row that shows the array after `pass` (0: the input).
Role roleAt(int k, int pass, int down) {
  if (k > pass) {
    return Role::unreached;
  }
  if (pass == 0 || k < down) {
    return Role::sorted;
  }
  return k == down ? Role::placed : Role::shifted;
}

struct LegendItem {
  Role role;
  std::string label;
};

const std::vector<LegendItem>& legendItems() {
  static const std::vector<LegendItem> items = {{Role::placed, "placed by this pass (outlined)"},
                                                {Role::shifted, "shifted one place right"},
                                                {Role::sorted, "sorted part"},
                                                {Role::unreached, "not reached yet"}};
  return items;
}

Units textWidth(const std::string& text) { return static_cast<Units>(text.size()) * charWidth; }

Units legendWidth() {
  return std::accumulate(legendItems().begin(), legendItems().end(), Units{0},
                         [](Units width, const LegendItem& item) {
                           return width + swatch + swatchGap + textWidth(item.label) +
                                  legendItemGap;
                         });
}

class Picture {
 public:
  Picture(const std::vector<int>& input, const std::vector<PassRecord>& passes, SortOrder order)
      : input_(input),
        passes_(passes),
        order_(order),
        scale_(input),
        count_(static_cast<Units>(input.size())) {
    slot_ =
        std::clamp<Units>(count_ > 0 ? barsWidth / count_ : widestSlot, narrowestSlot, widestSlot);
    barGap_ = std::max(narrowestBarGap, slot_ / slotsPerGap);
    std::size_t widestValue = 0;
    for (const int value : input) {
      widestValue = std::max(widestValue, std::to_string(value).size());
    }
    showValues_ = static_cast<Units>(widestValue) * valueCharWidth + valueGap <= slot_;
    // A row is as tall as its bars and values, or its label where they are short.
    rowHeight_ =
        std::max(scale_.above() + scale_.below() + (showValues_ ? valueLine : 0), labelHeight) +
        rowGap;
    // Under the legend, what a swap is, and the zero line's note if any.
    rowsTop_ = margin + headerHeight + noteHeight + (scale_.note().empty() ? 0 : noteHeight);
    width_ = std::max({margin + labelWidth + count_ * slot_ + margin, 2 * margin + legendWidth(),
                       2 * margin + textWidth(kSwapMeaning)});
    height_ = rowsTop_ + static_cast<Units>(passes.size() + 1) * rowHeight_ + margin;
    for (const auto& pass : passes) {
      totalCompares_ += pass.compares;
      totalWrites_ += pass.writes;
    }
  }

  std::string document() {
    out_ << R"(<?xml version="1.0" encoding="UTF-8"?>)" << '\n'
         << "<svg" << attribute("xmlns", "http://www.w3.org/2000/svg")
         << attribute("width", number(width_)) << attribute("height", number(height_))
         << attribute("viewBox", "0 0 " + number(width_) + " " + number(height_))
         << attribute("font-family", "DejaVu Sans, Verdana, sans-serif")
         << attribute("font-size", "12") << ">\n";
    describe();
    rect(0, 0, width_, height_, attribute("fill", paperColour));
    header();
    row(0, input_, nullptr);
    // Each pass's array, replayed from the one before: the held value moves
    // from its index down to where it went, the values between one place right.
    std::vector<int> values = input_;
    for (std::size_t k = 0; k < passes_.size(); ++k) {
      const auto begin = values.begin();
      std::rotate(begin + passes_[k].down, begin + passes_[k].pass, begin + passes_[k].pass + 1);
      row(static_cast<Units>(k) + 1, values, &passes_[k]);
    }
    out_ << "</svg>\n";
    return out_.str();
  }

 private:
  void rect(Units x, Units y, Units width, Units height, const std::string& rest) {
    out_ << "<rect" << attribute("x", number(x)) << attribute("y", number(y))
         << attribute("width", number(width)) << attribute("height", number(height)) << rest
         << "/>\n";
  }

  void text(Units x, Units y, const std::string& content, const std::string& rest = "") {
    out_ << "<text" << attribute("x", number(x)) << attribute("y", number(y)) << rest << '>'
         << content << "</text>\n";
  }

  void describe() {
    out_ << "<title>Insertion sort of " << countOf(count_, "value") << ", " << orderWords(order_)
         << ", pass by pass</title>\n<desc>Input:";
    for (const int value : input_) {
      out_ << ' ' << value;
    }
    out_ << ". One row for the input and one for each pass, top to bottom; each value is a bar"
            " whose height follows the value. In each pass row the value the pass placed is"
            " vermillion and outlined, the values it shifted one place right are sky blue, the"
            " rest of the sorted part is dark grey and the part not reached yet light grey. In"
            " all "
         << countOf(totalCompares_, "compare") << " and " << countOf(totalWrites_, "swap")
         << ".</desc>\n";
  }

  void header() {
    text(margin, margin + titleBaseline,
         "Insertion sort, " + std::string(orderWords(order_)) + ": " + countOf(count_, "value") +
             ", " + countOf(totalCompares_, "compare") + ", " + countOf(totalWrites_, "swap"),
         attribute("font-size", "16") + attribute("font-weight", "bold"));
    Units x = margin;
    const Units y = margin + legendTop;
    for (const auto& item : legendItems()) {
      rect(x, y, swatch, swatch, paintOf(item.role));
      x += swatch + swatchGap;
      text(x, y + swatchTextBaseline, item.label);
      x += textWidth(item.label) + legendItemGap;
    }
    text(margin, y + noteBaseline, kSwapMeaning);
    if (!scale_.note().empty()) {
      text(margin, y + noteBaseline + noteHeight, scale_.note());
    }
  }

  // Row `index` shows `values`, the array after `record`'s pass (the input: none).
  void row(Units index, const std::vector<int>& values, const PassRecord* record) {
    const int pass = record != nullptr ? record->pass : 0;
    const Units top = rowsTop_ + index * rowHeight_;
    const Units baseline = top + scale_.above();
    out_ << "<g" << attribute("class", "row") << attribute("data-pass", std::to_string(pass))
         << attribute("data-compares", std::to_string(record != nullptr ? record->compares : 0))
         << attribute("data-writes", std::to_string(record != nullptr ? record->writes : 0))
         << attribute("data-baseline", number(baseline)) << attribute("data-top", number(top))
         << attribute("data-bottom", number(top + rowHeight_ - rowGap)) << ">\n";
    const std::string bold = attribute("font-weight", "bold");
    const std::string small = attribute("font-size", "11");
    if (record == nullptr) {
      text(margin, top + labelFirstLine, "input", bold);
      text(margin, top + labelSecondLine, countOf(count_, "value"), small);
    } else {
      text(margin, top + labelFirstLine, "pass " + std::to_string(pass), bold);
      text(margin, top + labelSecondLine,
           countOf(record->compares, "compare") + ", " + countOf(record->writes, "swap"), small);
    }
    const Units barsLeft = margin + labelWidth;
    if (scale_.zeroLine()) {
      rect(barsLeft - zeroLineOverhang, baseline - unit / 2, count_ * slot_ + zeroLineOverhang,
           unit, attribute("class", "zero-line") + attribute("fill", inkColour));
    }
    const int down = record != nullptr ? record->down : 0;
    const std::size_t shown = std::min(values.size(), input_.size());
    for (std::size_t k = 0; k < shown; ++k) {
      const Units x = barsLeft + static_cast<Units>(k) * slot_ + barGap_ / 2;
      bar(x, baseline, values[k], roleAt(static_cast<int>(k), pass, down));
      if (showValues_) {
        text(x + (slot_ - barGap_) / 2, top + scale_.above() + scale_.below() + valueBaseline,
             std::to_string(values[k]),
             attribute("font-size", "10") + attribute("text-anchor", "middle"));
      }
    }
    out_ << "</g>\n";
  }

  void bar(Units x, Units baseline, int value, Role role) {
    const Units extent = scale_.extent(value);
    Units y = baseline - extent;  // standing up
    Units height = extent;
    if (extent == 0) {  // a zero: a tick centred on the zero line
      y = baseline - stub / 2;
      height = stub;
    } else if (extent < 0) {  // hanging down
      y = baseline;
      height = -extent;
    }
    out_ << "<rect" << attribute("class", std::string("bar ") + nameOf(role))
         << attribute("data-value", std::to_string(value)) << attribute("x", number(x))
         << attribute("y", number(y)) << attribute("width", number(slot_ - barGap_))
         << attribute("height", number(height)) << paintOf(role) << "><title>" << value
         << "</title></rect>\n";
  }

  const std::vector<int>& input_;
  const std::vector<PassRecord>& passes_;
  SortOrder order_;
  Scale scale_;
  Units count_;
  Units slot_ = 0;
  Units barGap_ = 0;
  bool showValues_ = false;
  Units rowHeight_ = 0;
  Units rowsTop_ = 0;
  Units width_ = 0;
  Units height_ = 0;
  long long totalCompares_ = 0;
  long long totalWrites_ = 0;
  std::ostringstream out_;
};

}  // namespace

std::string svgTrace(const std::vector<int>& input, const std::vector<PassRecord>& passes,
                     SortOrder order) {
  return Picture(input, passes, order).document();
}
