// The growth picture of a sweep: the mean compares against n on log-log axes,
// as a standalone SVG document.
//
// What it shows. One series per shape, in the order of the rows: a marker at
// each size's mean compares and a thin line through the exact expectations,
// with the shape's name at the right end of the series. Each shape has its own
// Okabe-Ito colour and its own marker (random a circle, descending a square,
// ascending a triangle, equal a hollow diamond larger than the square, few an
// upside-down triangle), so series that coincide, as descending and equal do,
// stay apart without colour; equal's line is dashed too. Under the data, the
// wide, pale grey reference lines n, n^2/4 and n^2/2, labelled at their right end.
// Sizes whose mean is zero (n = 1: nothing to compare) cannot sit on a log
// scale and are left out, which a note under the title says.
//
// The structure, for programs that read the picture back (the tests do):
//   <g class="series" data-shape="SHAPE" data-marker="MARKER"> ... </g>
//     one per shape in the order of the rows; MARKER is circle, square,
//     triangle, diamond or nabla; in it
//   <polyline class="expected" points="x,y x,y ..."/>  through the expectations;
//   <path class="mean" data-n="N" data-compares="MEAN"
//         transform="translate(X,Y)" d="..."/>
//     one per size drawn, in order of size, centred on (X, Y); MEAN with three
//     decimals, as the CSV has it; each holds a <title> with its figures;
//   <text class="label" data-shape="SHAPE">SHAPE</text>  the direct label;
//   <polyline class="reference" data-reference="n|n²/4|n²/2" .../>  drawn
//     before every series.
// Larger counts are higher up (a smaller Y), larger n further right. The
// document uses only g, path, polyline, line, rect, text, tspan, title and
// desc, no script, and sets width, height and a viewBox of the same size.
#ifndef EXPLORE_GROWTH_SVG_H
#define EXPLORE_GROWTH_SVG_H

#include <string>
#include <vector>

#include "sweep.h"

// The whole SVG document for the rows of a sweep (rows of one shape together,
// in order of size). `caption` is a line under the title that says how to get
// the same sweep again, such as "--sweep 8..4096 --shape all --repeat 10 --seed 7".
std::string growthSvg(const std::vector<SweepRow>& rows, const std::string& caption);

#endif  // EXPLORE_GROWTH_SVG_H
