/*
 * Draws a record of insertion sort passes as one standalone SVG document and returns it as a
 * string. A scale is built once from the input values and turns a value into a signed bar length,
 * which every row then shares. The layout is settled next, because the page size is written in the
 * opening tag before anything is drawn. The title, legend and rows are then appended in order to a
 * single stream. Each row takes its array and landing index from its pass record, and these decide
 * the height and role of each bar.
 */
#include "svg_trace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every length below is in hundredths of a user unit, so that coordinates are
// exact integers until they are written and a bar's extent and position agree
// to the last digit.
using Units = long long;

constexpr Units unit = 100;
constexpr Units margin = 16 * unit;
constexpr Units labelWidth = 150 * unit;
constexpr Units span = 48 * unit;  // baseline to tip of the longest possible bar
constexpr Units stub = 4 * unit;   // the shortest bar, so no value vanishes
constexpr Units rowGap = 14 * unit;
constexpr Units valueLine = 14 * unit;
constexpr Units headerHeight = 62 * unit;
constexpr Units legendSwatch = 14 * unit;
constexpr Units charWidth = 7 * unit;  // generous width of one character of 12-unit text

// Okabe-Ito colours, and two greys for the parts that are not this pass's news.
constexpr const char* placedColour = "#D55E00";     // vermillion
constexpr const char* shiftedColour = "#56B4E9";    // sky blue
constexpr const char* sortedColour = "#4D4D4D";     // dark grey
constexpr const char* unreachedColour = "#D9D9D9";  // light grey
constexpr const char* inkColour = "#000000";

// Writes hundredths as a decimal without trailing zeros: 1200 gives "12", 1250 gives "12.5" and
// 1205 gives "12.05". The sign is taken off first because integer division would lose it for small
// values: -50 has a whole part of 0 but must read "-0.5".
std::string number(Units hundredths) {
  std::string sign = hundredths < 0 ? "-" : "";
  const Units magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::string text = sign + std::to_string(magnitude / unit);
  const Units fraction = magnitude % unit;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) {
      text += static_cast<char>('0' + fraction % 10);
    }
  }
  return text;
}

// Only a count of exactly 1 takes the singular, so zero reads "0 values".
std::string countOf(long long count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// How values map to signed bar extents, shared by every row.
struct Scale {
  int low = 0;
  int high = 0;
  Units above = 0;  // room a row needs above its baseline
  Units below = 0;  // and below it
  bool zeroLine = false;

  // The order matters: extent() reads low, high and zeroLine, so all three must be set before it
  // is called for the room above and below. An empty input leaves both limits at 0 and so counts
  // as having a zero line. Where no value lies on one side of zero, half a stub is still kept
  // there for the tick that marks a zero.
  explicit Scale(const std::vector<int>& values) {
    if (!values.empty()) {
      low = *std::min_element(values.begin(), values.end());
      high = *std::max_element(values.begin(), values.end());
    }
    zeroLine = low <= 0 && high >= 0;
    if (zeroLine) {
      above = high > 0 ? extent(high) : stub / 2;
      below = low < 0 ? -extent(low) : stub / 2;
    } else if (low > 0) {
      above = span;
    } else {
      below = span;
    }
  }

  // Positive: the bar stands up from the baseline; negative: it hangs down.
  [[nodiscard]] Units extent(int value) const {
    // Subtracted as doubles, since the difference of two ints far apart can overflow an int.
    const double range = static_cast<double>(high) - static_cast<double>(low);
    if (zeroLine) {
      if (value == 0) {
        return 0;
      }
      // Two stubs are held back because the longest bar on each side of zero starts with one. For
      // values from -2 to 6 that leaves 4000 over a range of 8, or 500 per value: 6 becomes 400 +
      // 3000 = 3400 and -2 becomes -1400, together exactly the span of 4800.
      const double perValue = range > 0 ? static_cast<double>(span - 2 * stub) / range : 0.0;
      const double magnitude = std::fabs(static_cast<double>(value));
      const Units length = stub + std::llround(magnitude * perValue);
      return value > 0 ? length : -length;
    }
    // All values are equal and not zero, so there is no range to divide by and each bar gets the
    // full span.
    if (range == 0) {
      return low > 0 ? span : -span;
    }
    // Values of one sign are measured from the one nearest zero, which gets just the stub. For 3,
    // 5 and 11 the range is 8 and 4400 is shared out, so they become 400, 1500 and 4800; for -3,
    // -5 and -11 the lengths are the same but negative.
    const double fromEdge =
        low > 0 ? static_cast<double>(value) - low : high - static_cast<double>(value);
    const Units length = stub + std::llround(fromEdge * static_cast<double>(span - stub) / range);
    return low > 0 ? length : -length;
  }
};

// Collects the SVG text in drawing order, so later shapes paint over earlier ones. The extra
// attributes are pasted in directly after a closing quote and must begin with a space; text
// content is written as it is, so it must hold no markup characters.
class Drawing {
 public:
  std::ostringstream out;

  void rect(Units x, Units y, Units width, Units height, const char* fill,
            const std::string& extra = "") {
    out << "<rect x=\"" << number(x) << "\" y=\"" << number(y) << "\" width=\"" << number(width)
        << "\" height=\"" << number(height) << "\" fill=\"" << fill << '"' << extra << "/>\n";
  }

  void text(Units x, Units y, const std::string& content, const std::string& extra = "") {
    out << "<text x=\"" << number(x) << "\" y=\"" << number(y) << '"' << extra << '>' << content
        << "</text>\n";
  }
};

// The role strings also serve as class names in the output, so the spellings here, in roleAt() and
// in the legend must stay in step; any other string gets the unreached grey.
const char* colourOf(const std::string& role) {
  if (role == "placed") {
    return placedColour;
  }
  if (role == "shifted") {
    return shiftedColour;
  }
  if (role == "sorted") {
    return sortedColour;
  }
  return unreachedColour;
}

// A stroke is centred on the edge of its shape, so this one reaches one unit beyond the bar, into
// the gap beside it.
constexpr const char* placedOutline = " stroke=\"#000000\" stroke-width=\"2\"";

// The role of index k in the row that shows the array after `pass` (0: the input).
std::string roleAt(int k, int pass, int landedAt) {
  // Tested first, so that the comparisons with landedAt see just the sorted part. With pass 3 and
  // landedAt 1, index 0 is sorted, 1 is placed, 2 and 3 are shifted and 4 onwards is unreached.
  // For the input row, pass 0, index 0 is sorted and the rest unreached.
  if (k > pass) {
    return "unreached";
  }
  if (pass > 0 && k == landedAt) {
    return "placed";
  }
  if (pass > 0 && k > landedAt) {
    return "shifted";
  }
  return "sorted";
}

struct LegendItem {
  std::string role;
  std::string label;
};

}  // namespace

// Expects the passes in the order they ran, as rows follow the vector. An empty input with no
// passes still gives a complete document, with an input row that has no bars.
std::string svgTrace(const std::vector<int>& input, const std::vector<PassRecord>& passes) {
  const auto count = static_cast<Units>(input.size());
  const Scale scale(input);

  // Wide bars for a few values, narrow ones for many.
  const Units slot =
      std::clamp<Units>(count > 0 ? 720 * unit / count : 40 * unit, 12 * unit, 40 * unit);
  // The gap is split evenly on both sides of a bar. With 30 values a slot is 24 units, the gap 6
  // and the bar 18.
  const Units barGap = std::max<Units>(2 * unit, slot / 4);
  const Units barWidth = slot - barGap;

  std::size_t widestValue = 0;
  for (const int value : input) {
    widestValue = std::max(widestValue, std::to_string(value).size());
  }
  // Decided once for the whole picture from the longest value, minus sign included, at 6 units a
  // character: a slot of 24 units takes up to four characters.
  const bool showValues = static_cast<Units>(widestValue) * (6 * unit) <= slot;
  const Units rowHeight = scale.above + scale.below + (showValues ? valueLine : 0) + rowGap;

  std::vector<LegendItem> legend = {{"placed", "placed by this pass (outlined)"},
                                    {"shifted", "shifted one place right"},
                                    {"sorted", "sorted part"},
                                    {"unreached", "not reached yet"}};
  // Adds up the same steps by which the legend is later drawn, so a change to the spacing must be
  // made in both places.
  Units legendWidth = 0;
  for (const auto& item : legend) {
    legendWidth +=
        legendSwatch + 6 * unit + static_cast<Units>(item.label.size()) * charWidth + 18 * unit;
  }

  const Units barsLeft = margin + labelWidth;
  // With few values the legend can be wider than the bars, so the page takes the larger of the
  // two.
  const Units width = std::max(barsLeft + count * slot + margin, 2 * margin + legendWidth);
  const bool negativeNote = scale.zeroLine && scale.low < 0;
  // The note needs a line of its own under the legend, so all rows move down by 12 units when it
  // is shown.
  const Units rowsTop = margin + headerHeight + (negativeNote ? 12 * unit : 0);
  const auto rows = static_cast<Units>(passes.size()) + 1;
  const Units height = rowsTop + rows * rowHeight + margin;

  long long totalCompares = 0;
  long long totalWrites = 0;
  for (const auto& pass : passes) {
    totalCompares += pass.compares;
    totalWrites += pass.writes;
  }

  Drawing svg;
  auto& out = svg.out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(width) << "\" height=\""
      << number(height) << "\" viewBox=\"0 0 " << number(width) << ' ' << number(height)
      << "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"12\">\n";
  out << "<title>Insertion sort of " << countOf(count, "value")
      << ", largest first, pass by pass</title>\n";
  out << "<desc>Input:";
  for (const int value : input) {
    out << ' ' << value;
  }
  out << ". One row for the input and one for each pass, top to bottom; each value is a bar whose"
         " height follows the value. In each pass row the value the pass placed is vermillion and"
         " outlined, the values it shifted one place right are sky blue, the rest of the sorted"
         " part is dark grey and the part not reached yet light grey. In all "
      << countOf(totalCompares, "compare") << " and " << countOf(totalWrites, "write")
      << ".</desc>\n";
  // The white background comes before all other shapes, or it would cover them.
  svg.rect(0, 0, width, height, "#FFFFFF");

  svg.text(margin, margin + 14 * unit,
           "Insertion sort, largest first: " + countOf(count, "value") + ", " +
               countOf(totalCompares, "compare") + ", " + countOf(totalWrites, "write"),
           " font-size=\"16\" font-weight=\"bold\"");
  Units legendX = margin;
  const Units legendY = margin + 28 * unit;
  for (const auto& item : legend) {
    svg.rect(legendX, legendY, legendSwatch, legendSwatch, colourOf(item.role),
             item.role == "placed" ? placedOutline : "");
    legendX += legendSwatch + 6 * unit;
    svg.text(legendX, legendY + 11 * unit, item.label);
    legendX += static_cast<Units>(item.label.size()) * charWidth + 18 * unit;
  }
  if (negativeNote) {
    svg.text(margin, legendY + 30 * unit,
             "The black line is zero: bars below it are negative values.");
  }

  for (Units row = 0; row < rows; ++row) {
    const bool isInput = row == 0;
    // Row 0 is the input and has no record, so row 1 reads passes[0]. The pointer is null for the
    // input row, which is why each use of it below is guarded by isInput.
    const PassRecord* record = isInput ? nullptr : &passes[static_cast<std::size_t>(row - 1)];
    const std::vector<int>& values = isInput ? input : record->after;
    const int passNumber = isInput ? 0 : record->pass;
    const int landedAt = isInput ? 0 : record->landedAt;
    const Units top = rowsTop + row * rowHeight;
    // The y axis points down, so the room for standing bars is added to the top of the row to
    // reach the baseline.
    const Units baseline = top + scale.above;

    out << "<g class=\"row\" data-pass=\"" << passNumber << "\" data-compares=\""
        << (isInput ? 0 : record->compares) << "\" data-writes=\"" << (isInput ? 0 : record->writes)
        << "\" data-baseline=\"" << number(baseline) << "\">\n";
    if (isInput) {
      svg.text(margin, top + 16 * unit, "input", " font-weight=\"bold\"");
      svg.text(margin, top + 31 * unit, countOf(count, "value"), " font-size=\"11\"");
    } else {
      svg.text(margin, top + 16 * unit, "pass " + std::to_string(passNumber),
               " font-weight=\"bold\"");
      svg.text(margin, top + 31 * unit,
               countOf(record->compares, "compare") + ", " + countOf(record->writes, "write"),
               " font-size=\"11\"");
    }
    if (scale.zeroLine) {
      // Drawn before the bars, so they lie over it. It is one unit thick and centred on the
      // baseline, and starts 4 units left of the first slot.
      svg.rect(barsLeft - 4 * unit, baseline - unit / 2, count * slot + 4 * unit, unit, inkColour,
               " class=\"zero-line\"");
    }
    for (Units k = 0; k < count && k < static_cast<Units>(values.size()); ++k) {
      const int value = values[static_cast<std::size_t>(k)];
      const std::string role = roleAt(static_cast<int>(k), passNumber, landedAt);
      const Units extent = scale.extent(value);
      // SVG heights cannot be negative, so the signed extent is turned into a top edge and a
      // positive height. With the baseline at 10000, an extent of 3400 gives y 6600 and height
      // 3400, while -1400 gives y 10000 and height 1400. A zero becomes a tick of one stub, half
      // above the line and half below.
      Units y = baseline - extent;
      Units barHeight = extent;
      if (extent == 0) {
        y = baseline - stub / 2;
        barHeight = stub;
      } else if (extent < 0) {
        y = baseline;
        barHeight = -extent;
      }
      const Units x = barsLeft + k * slot + barGap / 2;
      out << "<rect class=\"bar " << role << "\" data-value=\"" << value << "\" x=\"" << number(x)
          << "\" y=\"" << number(y) << "\" width=\"" << number(barWidth) << "\" height=\""
          << number(barHeight) << "\" fill=\"" << colourOf(role) << '"'
          << (role == "placed" ? placedOutline : "") << "><title>" << value << "</title></rect>\n";
      if (showValues) {
        // Placed below the room for hanging bars rather than at each bar's end, so the values of a
        // row share one text line.
        svg.text(x + barWidth / 2, top + scale.above + scale.below + 12 * unit,
                 std::to_string(value), " font-size=\"10\" text-anchor=\"middle\"");
      }
    }
    out << "</g>\n";
  }
  out << "</svg>\n";
  return out.str();
}
