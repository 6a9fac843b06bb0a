// --versus at the terminal: the heading of the second run's transcript and
// the table that sets the two runs side by side. The kinds, their reader,
// the runs' names and the sentence are the core's (side_by_side.h), which the
// page's module shares.
#ifndef EXPLORE_VERSUS_H
#define EXPLORE_VERSUS_H

#include <string>

#include "observed_sort.h"
#include "side_by_side.h"

// What the second run's transcript is headed with, after "Beside it: ":
// "reversed, smallest first", "shuffled by --seed 7", ...
std::string versusHeading(const Versus& versus, SortOrder order);

// An empty line, "Both runs:", a line with the two columns' headings, and a
// row for each figure, "Number of compares" to "Most swaps for N values",
// the numbers right-aligned under their headings.
void printSideBySide(const RunSummary& first, const RunSummary& second);

#endif  // EXPLORE_VERSUS_H
