/*
 * Draws a sweep's rows as one SVG text: mean compares as markers, expectations as thin lines and
 * three reference curves, on logarithmic axes. growthSvg() has drawnOf() choose the rows and their
 * span, and Axes turns that span into positions. Heading, grid, reference lines and series are
 * then appended in that order, so later parts paint over earlier ones. The last two also add to
 * one shared list of labels, which labelsOf() can space out only once it is complete. Rows of one
 * shape must stand next to each other, and the caller's rows must stay alive throughout, since
 * pointers to them are kept.
 */
#include "growth_svg.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "quoting.h"

namespace {

// The page, in user units.
constexpr double kWidth = 760;
constexpr double kHeight = 500;
constexpr double kPlotLeft = 78;
constexpr double kPlotRight = 600;
constexpr double kPlotTop = 72;
constexpr double kPlotBottom = 440;
constexpr double kTitleBaseline = 24;
constexpr double kCaptionBaseline = 42;
constexpr double kNoteBaseline = 58;
constexpr double kTickLength = 5;
constexpr double kTickLabelGap = 16;  // from the x axis to its labels' baseline
constexpr double kYTickLabelGap = 8;
constexpr double kXTitleBaseline = 482;
constexpr double kYTitleX = 22;
constexpr double kNarrowestLabelSpacing = 38;  // below this, every other size is labelled
constexpr double kEdgePad = 0.35;              // doublings left free at either end
constexpr double kLabelGap = 14;               // the least distance between two labels
constexpr double kLabelShift = 4;              // text baseline below a label's centre
constexpr double kLeaderStart = 8;             // from the last marker to its leader line
constexpr double kLeaderEnd = 10;              // from the plot's edge to the label's marker
constexpr double kLabelText = 26;              // from the plot's edge to the label's text
constexpr double kReferenceText = 10;

constexpr const char* kInk = "#000000";
constexpr const char* kPaper = "#FFFFFF";
constexpr const char* kGrid = "#E6E6E6";
constexpr const char* kNoteInk = "#4D4D4D";
constexpr const char* kReference = "#737373";      // the reference lines' labels
constexpr const char* kReferenceBand = "#D4D4D4";  // the lines: wide and pale, under the data
constexpr const char* kReferenceWidth = "5";
constexpr int kDecimalBase = 10;
constexpr int kPlainDecades = 4;  // 1, 10, 100, 1000 are written out; then 10⁴, 10⁵, ...

// The initialisers in kLooks follow this order of fields. An absent dash pattern is the empty
// string and not null, because seriesOf() reads its first character.
struct Look {
  const char* colour;  // Okabe-Ito
  const char* marker;
  const char* path;    // centred on 0,0
  const char* dashes;  // of the expectation line, or empty
  Shape shape;
  bool hollow;
};

// The first entry is also the one lookOf() falls back on, so its place in the table matters.
constexpr Look kLooks[] = {
    {"#0072B2", "circle", "M-4,0a4,4 0 1,0 8,0a4,4 0 1,0 -8,0z", "", Shape::random, false},
    {"#009E73", "square", "M-3.5,-3.5h7v7h-7z", "", Shape::descending, false},
    {"#D55E00", "triangle", "M0,-5L4.5,3.5H-4.5z", "", Shape::ascending, false},
    {"#CC79A7", "diamond", "M0,-6.5L6.5,0L0,6.5L-6.5,0z", "5 3", Shape::equal, true},
    {"#E69F00", "nabla", "M0,5L4.5,-3.5H-4.5z", "", Shape::few, false},
};

// A shape with no entry takes the first entry's look and, in seriesOf(), its name too, so a new
// shape needs its own line in the table. The result refers into that constant table, which is why
// a label can keep a pointer to it.
const Look& lookOf(Shape shape) {
  const auto* const found = std::find_if(std::begin(kLooks), std::end(kLooks),
                                         [&](const Look& look) { return look.shape == shape; });
  return found == std::end(kLooks) ? kLooks[0] : *found;
}

std::string number(double value) { return fixedText(value, 2); }
std::string mean(double value) { return meanText(value); }

// Works through the input once, so an ampersand it has just written is not escaped again; text
// that is already escaped must not be passed in a second time. The bytes of characters such as ²
// match no case and go through as they are.
std::string escaped(const std::string& text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

// An element's start tag, its attributes added one by one.
class Tag {
 public:
  explicit Tag(const char* name) : text_(std::string("<") + name) {}
  // The value is written as it stands, so text holding a quote or an ampersand has to be escaped
  // by the caller. Returning the tag itself is what lets calls be chained.
  Tag& set(const char* name, const std::string& value) {
    text_ += std::string(" ") + name + R"(=")" + value + '"';
    return *this;
  }
  // An int would convert to double and land here, to be written like a coordinate; the size in
  // data-n therefore goes through std::to_string first.
  Tag& set(const char* name, double value) { return set(name, number(value)); }
  // The element with nothing in it, or holding `body` (already escaped), or
  // only its start, for what follows to go inside.
  [[nodiscard]] std::string empty() const { return text_ + "/>\n"; }
  [[nodiscard]] std::string open() const { return text_ + ">\n"; }
  // The tag keeps no name apart from its text, so the name given here must be the one the
  // constructor got, or the end tag will not match.
  [[nodiscard]] std::string holding(const std::string& body, const char* name) const {
    return text_ + ">" + body + "</" + name + ">\n";
  }

 private:
  std::string text_;
};

Tag textAt(double x, double y) {
  Tag tag("text");
  tag.set("x", x).set("y", y);
  return tag;
}

std::string line(double x1, double y1, double x2, double y2, const char* colour,
                 const char* width) {
  return Tag("line")
      .set("x1", x1)
      .set("y1", y1)
      .set("x2", x2)
      .set("y2", y2)
      .set("stroke", colour)
      .set("stroke-width", width)
      .empty();
}

// Used for the markers in the plot and for those beside the labels, so that the two match. It
// changes the tag it is given and returns that same one, so callers need a named Tag to pass.
Tag& styleMarker(Tag& tag, const Look& look) {
  if (look.hollow) {
    return tag.set("fill", "none").set("stroke", look.colour).set("stroke-width", "1.6");
  }
  return tag.set("fill", look.colour).set("stroke", kInk).set("stroke-width", "0.6");
}

// 10 to the power k, as a tick's label: 0.1, 1, 10, 100, 1000, 10⁴, 10⁵, ...
std::string decadeLabel(int k) {
  // For k = -1 no zero stands between the point and the 1, giving 0.1; k = -2 puts one there,
  // giving 0.01.
  if (k < 0) {
    return "0." + std::string(static_cast<std::size_t>(-k - 1), '0') + "1";
  }
  if (k < kPlainDecades) {
    return "1" + std::string(static_cast<std::size_t>(k), '0');
  }
  static const char* const superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string digits;
  // Digits come off the low end and each goes in front of those before: 12 gives ² first, then ¹
  // before it, so 10¹². Here k is at least kPlainDecades, so the loop runs at least once.
  for (int rest = k; rest > 0; rest /= kDecimalBase) {
    digits.insert(0, superscripts[rest % kDecimalBase]);
  }
  return "10" + digits;
}

struct Reference {
  const char* name;
  double scale;  // of n^power
  int power;
};

constexpr Reference kReferences[] = {{"n", 1, 1}, {"n²/4", 0.25, 2}, {"n²/2", 0.5, 2}};

// x^k for a small whole k >= 0, by multiplication.
double power(double x, int k) {
  double result = 1;
  for (int m = 0; m < k; ++m) {
    result *= x;
  }
  return result;
}

// 10^k, exact for k >= 0 and correctly rounded below.
double decade(int k) { return k >= 0 ? power(kDecimalBase, k) : 1 / power(kDecimalBase, -k); }

// For n²/4 at n = 16 this is 0.25 * 256 = 64.
double referenceAt(const Reference& reference, double n) {
  return reference.scale * power(n, reference.power);
}

// The sizes at the plot's left and right edges: a little room beyond the
// smallest and largest size drawn.
double edgePad(double lowN, double highN) { return lowN == highN ? 1 : kEdgePad; }
// The pad is counted in doublings, so it takes equal room at both ends of the logarithmic axis:
// sizes 16 to 1024 give edges of about 12.6 and 1305. A single size gets a whole doubling on each
// side, so 64 gives 32 to 128 and stands in the middle.
double leftEdgeN(double lowN, double highN) { return lowN / std::exp2(edgePad(lowN, highN)); }
double rightEdgeN(double lowN, double highN) { return highN * std::exp2(edgePad(lowN, highN)); }

// The rows that can be drawn (those with something counted) and what they span.
struct Drawn {
  // These point into the vector given to growthSvg(), in its order, and hold only while that
  // vector is alive and unchanged.
  std::vector<const SweepRow*> rows;
  std::vector<int> sizes;  // in order
  // These four values stand when no row can be drawn. They are above zero, so the logarithms taken
  // in Axes stay finite and an empty plot can still be framed.
  double lowN = 2;
  double highN = 2;
  double lowCount = 1;
  double highCount = 1;
};

Drawn drawnOf(const std::vector<SweepRow>& rows) {
  Drawn drawn;
  for (const SweepRow& row : rows) {
    // A logarithmic axis has no place for zero, so both the mean and the expectation must be above
    // it; sizes that cost no compares drop out here.
    if (row.comparesMean > 0 && row.expected.compares > 0) {
      drawn.rows.push_back(&row);
      // Each size once, in order: a few dozen at most.
      const auto at = std::lower_bound(drawn.sizes.begin(), drawn.sizes.end(), row.n);
      if (at == drawn.sizes.end() || *at != row.n) {
        drawn.sizes.insert(at, row.n);
      }
    }
  }
  if (drawn.rows.empty()) {
    return drawn;
  }
  drawn.lowN = drawn.sizes.front();
  drawn.highN = drawn.sizes.back();
  // Both ends start from a real count. Starting from the default of 1 would keep the low end at 1
  // or below, whatever the rows hold.
  drawn.lowCount = drawn.highCount = drawn.rows.front()->comparesMean;
  for (const SweepRow* row : drawn.rows) {
    for (const double count : {row->comparesMean, row->expected.compares}) {
      drawn.lowCount = std::min(drawn.lowCount, count);
      drawn.highCount = std::max(drawn.highCount, count);
    }
  }
  // The reference lines run to the plot's edges, beyond the outermost sizes, so the span is
  // widened to hold them there. All three are tried because their order changes with n: n²/2
  // passes n at 2, and n²/4 passes it at 4.
  for (const Reference& reference : kReferences) {
    drawn.lowCount =
        std::min(drawn.lowCount, referenceAt(reference, leftEdgeN(drawn.lowN, drawn.highN)));
    drawn.highCount =
        std::max(drawn.highCount, referenceAt(reference, rightEdgeN(drawn.lowN, drawn.highN)));
  }
  return drawn;
}

// Where counts and sizes land on the page.
class Axes {
 public:
  // Counts are rounded out to whole decades: 12.6 to 852000 gives decades 1 to 6. The top is kept
  // at least one above the bottom, since y() divides by their difference; a lowest and highest
  // count of 1 would otherwise give 0 for both.
  explicit Axes(const Drawn& drawn)
      : left_(std::log2(leftEdgeN(drawn.lowN, drawn.highN))),
        right_(std::log2(rightEdgeN(drawn.lowN, drawn.highN))),
        bottomDecade_(static_cast<int>(std::floor(std::log10(drawn.lowCount)))),
        topDecade_(std::max(static_cast<int>(std::ceil(std::log10(drawn.highCount))),
                            bottomDecade_ + 1)) {}
  // Base 2 gives each doubling the same width. With sizes 16 to 1024 the edges are at 3.65 and
  // 10.35, so n = 128, at 7, lands halfway, at x = 339.
  [[nodiscard]] double x(double n) const {
    return kPlotLeft + (std::log2(n) - left_) / (right_ - left_) * (kPlotRight - kPlotLeft);
  }
  // SVG's y grows downwards, so the height is taken away from the bottom edge. With decades 1 to
  // 6, a count of 1000 is 2/5 of the way up: 440 - 0.4 * 368 = 292.8. The count must be above
  // zero.
  [[nodiscard]] double y(double count) const {
    return kPlotBottom - (std::log10(count) - bottomDecade_) / (topDecade_ - bottomDecade_) *
                             (kPlotBottom - kPlotTop);
  }
  [[nodiscard]] int bottomDecade() const { return bottomDecade_; }
  [[nodiscard]] int topDecade() const { return topDecade_; }

 private:
  double left_;
  double right_;
  // Must stay declared before topDecade_: members are initialised in order of declaration, and
  // topDecade_ is worked out from this one.
  int bottomDecade_;
  int topDecade_;
};

// The true height is kept in wanted while y may be moved, so that a leader line can join the two.
// A reference line's label gets no leader, and its fromX is not read.
struct Label {
  double wanted;  // the y of what it names
  double y;       // where it goes, clear of the others
  std::string text;
  const Look* look;  // nullptr for a reference line
  double fromX;      // the last marker's x, where the leader starts
};

// Moves the labels apart, keeping their order, so that no two are closer
// than kLabelGap, and all within the plot's height where they fit.
void spreadLabels(std::vector<Label>& labels) {
  // In order of where they want to be, and in their own order where two
  // want the same place (descending and equal often do): an insertion sort,
  // stable, and all that a handful of labels needs.
  for (std::size_t k = 1; k < labels.size(); ++k) {
    for (std::size_t m = k; m > 0 && labels[m].wanted < labels[m - 1].wanted; --m) {
      std::swap(labels[m], labels[m - 1]);
    }
  }
  // First pass, downwards: each label takes the height it wants, or kLabelGap below the one above
  // if that is lower on the page. Wanted heights of 100, 105 and 130 become 100, 114 and 130.
  for (std::size_t k = 0; k < labels.size(); ++k) {
    labels[k].y = std::max(labels[k].wanted, kPlotTop);
    if (k > 0) {
      labels[k].y = std::max(labels[k].y, labels[k - 1].y + kLabelGap);
    }
  }
  // Second pass, upwards: whatever the first pushed below the plot is lifted back, and its
  // neighbours with it, so 432 and 446 become 426 and 440. It has the last word, so labels too
  // many for the height would run out at the top and still keep their distance. The test comes
  // before the decrement, which lets the unsigned k reach 0 and stop.
  for (std::size_t k = labels.size(); k-- > 0;) {
    const double limit = k + 1 < labels.size() ? labels[k + 1].y - kLabelGap : kPlotBottom;
    labels[k].y = std::min(labels[k].y, limit);
  }
}

// Leaves the svg element open; growthSvg() writes its end tag after everything else.
std::string heading(const std::vector<SweepRow>& rows, const std::string& caption) {
  std::string svg = Tag("svg")
                        .set("xmlns", "http://www.w3.org/2000/svg")
                        .set("width", kWidth)
                        .set("height", kHeight)
                        .set("viewBox", "0 0 " + number(kWidth) + " " + number(kHeight))
                        .set("font-family", "sans-serif")
                        .set("font-size", "12")
                        .open();
  svg += "<title>Compares of the counted insertion sort against n</title>\n";
  svg +=
      "<desc>The mean compares of each shape's draws at each size (markers) and their exact "
      "expectation (thin lines), on log-log axes, with the reference lines n, n²/4 and n²/2. " +
      escaped(caption) + "</desc>\n";
  // The background has to be the first shape written, as it would cover anything drawn before it.
  svg += Tag("rect").set("width", "100%").set("height", "100%").set("fill", kPaper).empty();
  svg += textAt(kPlotLeft, kTitleBaseline)
             .set("font-size", "15")
             .set("font-weight", "bold")
             .holding("Compares against n, on log-log axes", "text");
  // The number of draws is read from the first row alone, so the caption is right only for rows
  // that share one repeat, as those of a single sweep plan do.
  const int repeat = rows.empty() ? 0 : rows.front().repeat;
  svg += textAt(kPlotLeft, kCaptionBaseline)
             .holding("Markers: the mean of " + countOf(repeat, "draw") +
                          " per size; thin lines: the exact expectation; wide grey lines: n, "
                          "n²/4, n²/2.",
                      "text");
  std::string note = escaped(caption);
  // Asks the rows as they were given, because drawnOf() has already dropped n = 1 from the drawn
  // ones. The caption is escaped before this is added.
  if (std::any_of(rows.begin(), rows.end(), [](const SweepRow& row) { return row.n == 1; })) {
    note += "  (n = 1 costs no compares and is not drawn.)";
  }
  svg += textAt(kPlotLeft, kNoteBaseline)
             .set("fill", kNoteInk)
             .set("font-size", "11")
             .holding(note, "text");
  return svg;
}

std::string gridAndAxes(const Axes& axes, const std::vector<int>& sizes) {
  std::string grid = "<g class=\"grid\">\n";
  // Both ends are included: the decades were rounded out to whole numbers, so the first line falls
  // on the plot's bottom edge and the last on its top.
  for (int k = axes.bottomDecade(); k <= axes.topDecade(); ++k) {
    const double y = axes.y(decade(k));
    grid += line(kPlotLeft, y, kPlotRight, y, kGrid, "1");
    grid += line(kPlotLeft - kTickLength, y, kPlotLeft, y, kInk, "1");
    grid += textAt(kPlotLeft - kTickLength - kYTickLabelGap / 2, y + kLabelShift)
                .set("text-anchor", "end")
                .holding(decadeLabel(k), "text");
  }
  // Only the first gap is measured, which speaks for the rest when the sizes go up by doubling.
  // Sizes 16 to 1024 stand about 78 units apart and are all labelled; 2 to 65536 stand about 33
  // apart, under the limit, so every other one is.
  const bool everyOther =
      sizes.size() > 1 && axes.x(sizes[1]) - axes.x(sizes[0]) < kNarrowestLabelSpacing;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    const double x = axes.x(sizes[k]);
    grid += line(x, kPlotTop, x, kPlotBottom, kGrid, "1");
    grid += line(x, kPlotBottom, x, kPlotBottom + kTickLength, kInk, "1");
    if (!everyOther || k % 2 == 0) {
      grid += textAt(x, kPlotBottom + kTickLabelGap)
                  .set("text-anchor", "middle")
                  .holding(std::to_string(sizes[k]), "text");
    }
  }
  grid += "</g>\n";
  // The axes come after the grid, so that their black is not covered by the pale lines at the same
  // places.
  grid += line(kPlotLeft, kPlotTop, kPlotLeft, kPlotBottom, kInk, "1");
  grid += line(kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom, kInk, "1");
  grid += textAt((kPlotLeft + kPlotRight) / 2, kXTitleBaseline)
              .set("text-anchor", "middle")
              .holding("n, the number of values sorted", "text");
  // The text sits at 0,0 so that the rotation turns it about its own middle; the translation then
  // carries it to x = 22 and y = 256, halfway up the plot.
  grid += textAt(0, 0)
              .set("text-anchor", "middle")
              .set("transform", "translate(" + number(kYTitleX) + "," +
                                    number((kPlotTop + kPlotBottom) / 2) + ") rotate(-90)")
              .holding("compares", "text");
  return grid;
}

std::string referenceLines(const Axes& axes, const Drawn& drawn, std::vector<Label>& labels) {
  std::string svg;
  const double leftN = leftEdgeN(drawn.lowN, drawn.highN);
  const double rightN = rightEdgeN(drawn.lowN, drawn.highN);
  // A multiple of a power of n is a straight line on log-log axes, its steepness set by the power,
  // so the two end points are enough to draw it exactly.
  for (const Reference& reference : kReferences) {
    const double rightY = axes.y(referenceAt(reference, rightN));
    svg +=
        Tag("polyline")
            .set("class", "reference")
            .set("data-reference", reference.name)
            .set("fill", "none")
            .set("stroke", kReferenceBand)
            .set("stroke-width", kReferenceWidth)
            .set("points", number(kPlotLeft) + "," + number(axes.y(referenceAt(reference, leftN))) +
                               " " + number(kPlotRight) + "," + number(rightY))
            .empty();
    // The label wants the height at which its line meets the right edge. The null look is how
    // labelsOf() tells it from a series.
    labels.push_back({rightY, rightY, reference.name, nullptr, kPlotRight});
  }
  return svg;
}

// One shape's series: rows[first, end) of the drawn rows.
std::string seriesOf(const Axes& axes, const std::vector<const SweepRow*>& rows, std::size_t first,
                     std::size_t end, std::vector<Label>& labels) {
  // The range must hold at least one row, since its first and its last are both read; the loop in
  // growthSvg() sees to that.
  const Look& look = lookOf(rows[first]->shape);
  const std::string name = shapeName(look.shape);
  std::string svg = Tag("g")
                        .set("class", "series")
                        .set("data-shape", name)
                        .set("data-marker", look.marker)
                        .open();
  std::string points;
  // The expectations are joined by straight pieces from size to size, and written before the
  // markers so that the markers lie on top.
  for (std::size_t k = first; k < end; ++k) {
    points += (k == first ? "" : " ") + number(axes.x(rows[k]->n)) + "," +
              number(axes.y(rows[k]->expected.compares));
  }
  Tag expected("polyline");
  expected.set("class", "expected")
      .set("fill", "none")
      .set("stroke", look.colour)
      .set("stroke-width", "1");
  if (*look.dashes != '\0') {
    expected.set("stroke-dasharray", look.dashes);
  }
  svg += expected.set("points", points).empty();
  for (std::size_t k = first; k < end; ++k) {
    const SweepRow& row = *rows[k];
    Tag marker("path");
    marker.set("class", "mean")
        .set("data-n", std::to_string(row.n))
        .set("data-compares", mean(row.comparesMean))
        .set("transform",
             "translate(" + number(axes.x(row.n)) + "," + number(axes.y(row.comparesMean)) + ")")
        .set("d", look.path);
    // A title element inside a shape is what browsers show as its tooltip, so pointing at a marker
    // gives the figures behind it.
    svg += styleMarker(marker, look)
               .holding("<title>" + name + ", n = " + std::to_string(row.n) + ": mean " +
                            mean(row.comparesMean) + " compares (fewest " +
                            std::to_string(row.comparesMin) + ", most " +
                            std::to_string(row.comparesMax) + "), expected " +
                            mean(row.expected.compares) + "</title>",
                        "path");
  }
  // Taken as the rightmost marker, which relies on a shape's rows coming in order of size; the
  // leader line starts from here.
  const SweepRow& last = *rows[end - 1];
  const double y = axes.y(last.comparesMean);
  labels.push_back({y, y, name, &look, axes.x(last.n)});
  return svg + "</g>\n";
}

// The labels at the right, each series' with its marker and a leader line
// from its last marker.
std::string labelsOf(std::vector<Label> labels) {
  // The list was passed by value, so sorting and moving the labels leaves the caller's copy alone.
  spreadLabels(labels);
  std::string svg;
  for (const Label& label : labels) {
    if (label.look == nullptr) {
      svg += textAt(kPlotRight + kReferenceText, label.y + kLabelShift)
                 .set("class", "reference-label")
                 .set("fill", kReference)
                 .set("font-style", "italic")
                 .holding(escaped(label.text), "text");
      continue;
    }
    // Runs from the marker's true height to the label's final one, so it slants when the label had
    // to move. It ends at x = 605, short of the small marker at 615 and the text at 626.
    svg += line(label.fromX + kLeaderStart, label.wanted, kPlotRight + kLeaderEnd - kTickLength,
                label.y, label.look->colour, "0.8");
    Tag swatch("path");
    swatch
        .set("transform", "translate(" + number(kPlotRight + kLeaderEnd + kTickLength) + "," +
                              number(label.y) + ")")
        .set("d", label.look->path);
    svg += styleMarker(swatch, *label.look).empty();
    svg += textAt(kPlotRight + kLabelText, label.y + kLabelShift)
               .set("class", "label")
               .set("data-shape", label.text)
               .holding(label.text, "text");
  }
  return svg;
}

}  // namespace

std::string growthSvg(const std::vector<SweepRow>& rows, const std::string& caption) {
  const Drawn drawn = drawnOf(rows);
  const Axes axes(drawn);
  std::string svg = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                    "\n" +
                    heading(rows, caption) + gridAndAxes(axes, drawn.sizes);
  std::vector<Label> labels;
  // With nothing to draw the result is still a complete document, with heading, axes and a grid
  // from 1 to 10, but no lines or labels.
  if (!drawn.rows.empty()) {
    svg += referenceLines(axes, drawn, labels);
  }
  // Cuts the rows into runs of one shape: two rows of one and then one of another give [0, 2) and
  // [2, 3). A row always matches its own shape, so end moves at least one on and the loop
  // finishes. A shape that came back later would get a second series and a second label.
  for (std::size_t first = 0; first < drawn.rows.size();) {
    std::size_t end = first;
    while (end < drawn.rows.size() && drawn.rows[end]->shape == drawn.rows[first]->shape) {
      ++end;
    }
    svg += seriesOf(axes, drawn.rows, first, end, labels);
    first = end;
  }
  return svg + labelsOf(labels) + "</svg>\n";
}
