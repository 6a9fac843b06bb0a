// A picture of the counted sort's passes, as a standalone SVG document.
//
// What it shows. One row for the input, then one row per pass, top to bottom;
// each value a vertical bar, left to right in array order. Row i shows the
// array after pass i, each bar in the role it played in that pass:
//   placed     the value the pass held and put down (at down; on a pass
//              that moved nothing it is put back where it stood): vermillion,
//              outlined in black so that it stands out without colour too;
//   shifted    the values it pushed one place right (down+1..pass): sky blue;
//   sorted     the rest of the sorted part (0..pass): dark grey;
//   unreached  the part no pass has reached yet (pass+1..N-1): light grey.
// The input row counts as pass 0: its first value is a sorted part of one,
// the rest is unreached. Colours are from the Okabe-Ito set.
//
// How heights follow values. Each row has a baseline; a bar stands up from it
// (a value drawn as positive) or hangs down from it (negative), and its
// signed extent grows strictly with the value, so equal values get equal bars
// and a larger value a taller one (to within the 0.01 units coordinates are
// written with). All rows share one scale:
//   - values on both sides of zero: the baseline is zero, drawn as a thin
//     line; positive values stand up, negative ones hang down, each at least
//     a few units long plus a length in proportion to the value; a zero is a
//     short tick centred on the line;
//   - no negative value: bars stand on a floor that stands for the smallest
//     value, which gets a short stub (so it stays visible) and the largest the
//     full height; all values equal: every bar full height;
//   - no positive value, some negative: the mirror image, bars hang from a
//     ceiling that stands for the largest value.
// A line under the legend says what the zero line stands for, or that bars
// hang down when every value is negative.
//
// Values are written under their bars when the longest of them, its minus
// sign included, fits the slot a bar has (720 units shared by the values, 12
// to 40 each) at 6 units per character with 4 to spare: up to 6 characters
// for up to 18 values, 5 for 19 to 21, 4 for 22 to 25, 3 for 26 to 32, 2 for
// 33 to 45 and 1 for 46 to 64. Otherwise none is, and each bar's tooltip
// tells its value.
//
// The structure, for programs that read the picture back (the tests do):
//   <g class="row" data-pass="P" data-compares="C" data-writes="W"
//      data-baseline="Y" data-top="T" data-bottom="B"> ... </g>
//     one per row in order, the input row first with P = 0, C = W = 0;
//     Y is the baseline's y coordinate; T to B is the band the row takes:
//     everything it draws (bars, labels, values) lies within it, and the
//     bands follow one another down the page without overlapping, all of
//     them below the title, the legend and the note;
//   <rect class="bar ROLE" data-value="V" x=".." y=".." width=".." height="..">
//     one per value inside its row, in array order (x grows left to right);
//     ROLE is placed, shifted, sorted or unreached; a bar standing up has
//     y + height == Y, a bar hanging down has y == Y, a zero tick is centred
//     on Y, so its signed extent is 2*Y - 2*y - height. Each bar holds a
//     <title> with its value (a tooltip in browsers).
// Nothing else in the document has class "row" or a class starting "bar ".
// The document uses only rect, text, g, title and desc, no script and no
// event attributes, and sets width, height and a viewBox of the same size.
#ifndef EXPLORE_SVG_TRACE_H
#define EXPLORE_SVG_TRACE_H

#include <string>
#include <vector>

#include "observed_sort.h"
#include "pass_record.h"

// The whole SVG document for sorting `input` into `order`, whose passes
// 1..N-1 are `passes` in order; the array after each pass is replayed from
// the input. The title and the description say the order ("largest first").
// Meant for up to 64 values.
std::string svgTrace(const std::vector<int>& input, const std::vector<PassRecord>& passes,
                     SortOrder order = SortOrder::largestFirst);

#endif  // EXPLORE_SVG_TRACE_H
