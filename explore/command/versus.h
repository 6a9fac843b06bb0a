// --versus: a second run beside the first, of the same values arranged
// otherwise (the core's arrangements, generate.h), the same values sorted
// the other way, or other values; and the table and the sentence that set
// the two runs side by side.
#ifndef EXPLORE_VERSUS_H
#define EXPLORE_VERSUS_H

#include <cstdint>
#include <string>
#include <vector>

#include "observed_sort.h"

enum class VersusKind { inOrder, reversed, shuffled, equal, otherOrder, values };

struct Versus {
  VersusKind kind = VersusKind::inOrder;
  std::vector<int> values;  // with VersusKind::values, the values given
  std::uint32_t seed = 0;   // with VersusKind::shuffled, the seed of the shuffle
};

// "in-order", "reversed", "shuffled", "equal", "other-order", as --versus
// names them, and "values" for a list of values: as the page's data has them.
const char* versusKindName(VersusKind kind);

// Reads --versus's argument: the name of a kind, or values, read as the
// value reader reads them ("4,8,1"). "" or the problem in the words of an
// error line.
std::string parseVersus(const std::string& text, Versus& versus);

// What the second run sorts, from the first run's values as given and as
// the sort left them: in order, the same sorted in the first run's order;
// reversed, the other way round; shuffled, by the seed; equal, copies of the
// first value; other order, the same values; or the values given.
std::vector<int> versusValues(const Versus& versus, const std::vector<int>& values,
                              const std::vector<int>& sorted);

// The order the second run sorts into: the first run's, but for other-order.
SortOrder versusOrder(const Versus& versus, SortOrder order);

// What the second run's transcript is headed with, after "Beside it: ":
// "reversed, smallest first", "shuffled by --seed 7", ...
std::string versusHeading(const Versus& versus, SortOrder order);

// One run as the table of both shows it.
struct RunSummary {
  std::string label;   // its column's heading: "as given", "reversed", ...
  std::string called;  // how the sentence names it: "the values as given", ...
  int N = 0;
  long long compares = 0;
  long long swaps = 0;
  long long inversions = 0;
};

// How the table heads and the sentence names each run: the first "as given"
// ("the values as given"), the second by its kind ("reversed"); with
// other-order, each by its order ("largest first", "smallest first").
void nameRuns(const Versus& versus, SortOrder order, RunSummary& first, RunSummary& second);

// An empty line, "Both runs:", a line with the two columns' headings, and a
// row for each figure, "Number of compares" to "Most swaps for N values",
// the numbers right-aligned under their headings.
void printSideBySide(const RunSummary& first, const RunSummary& second);

// The second run's compares set against the first's: "reversed: 66
// compares, 6.0 times the 11 of the values as given", the ratio to one
// decimal, rounded half up; where the first made none, "..., against the 0
// of ..." or, none either, "..., as many as the 0 of ...".
std::string versusSentence(const RunSummary& first, const RunSummary& second);

#endif  // EXPLORE_VERSUS_H
