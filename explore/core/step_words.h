// The words of the step-by-step narration. They are kept as templates with
// named fields, so that the lines of --steps fill them in here and anything
// that replays the steps elsewhere can carry the same templates: the words
// exist in this one place. Each order has its own: largest first a held value
// greater than its neighbour moves the neighbour right, smallest first one
// smaller than it does; the names are the same for both.
#ifndef EXPLORE_STEP_WORDS_H
#define EXPLORE_STEP_WORDS_H

#include <cstddef>
#include <string>

#include "observed_sort.h"

// The names say what they mean largest first; smallest first, "Smaller"
// stands for the mirror image, a neighbour the held value is greater than.
enum class StepWord {
  passHeading,    // a pass begins
  movesRight,     // a compare the held value wins: the neighbour shifts
  stopsSmaller,   // a compare it loses to a neighbour that comes first in the
                  // order (larger, largest first), after it has moved
  stopsEqual,     // against an equal one, which it never passes
  staysSmaller,   // a compare it loses so, before it has moved
  staysEqual,     // against an equal one
  goesDown,       // the held value is put down
  nothingToSort,  // one value: no pass, no step
  compareLine,    // what the code's compare line tests, said beside the code
};

// What a template's fields stand for. Positions count from 1, as people do.
struct StepFields {
  long long pass = 0;      // {pass}: the pass number, i
  long long held = 0;      // {held}: the value the pass holds
  long long other = 0;     // {other}: the neighbour it is compared with
  long long position = 0;  // {position}: where the held value stands or goes down
};

// Every word, in the order above, and its name as the page's data calls it
// ("passHeading", ...).
constexpr StepWord kStepWords[] = {
    StepWord::passHeading, StepWord::movesRight,    StepWord::stopsSmaller,
    StepWord::stopsEqual,  StepWord::staysSmaller,  StepWord::staysEqual,
    StepWord::goesDown,    StepWord::nothingToSort, StepWord::compareLine};
const char* stepWordName(StepWord word);

// The order's template, e.g. largest first "compare {held} with {other}:
// greater, {other} moves right", smallest first "... smaller, {other} moves
// right". compareLine's has no fields; its minus signs are U+2212.
const char* stepTemplate(StepWord word, SortOrder order);

// The template with its fields filled in.
std::string stepText(StepWord word, const StepFields& fields, SortOrder order);

// What a swap is, where a count of swaps is shown: one element write.
constexpr const char* kSwapMeaning =
    "A swap here is one element write: a shift one place right, or the put-down.";

// Where the running totals start on the step lines of one sort in `order`: one space
// after the longest line any step could have when no value is wider than
// `valueWidth` characters and no position or pass number than
// `positionWidth`, so that the totals of every line stand in one column.
std::size_t totalsColumn(std::size_t valueWidth, std::size_t positionWidth, SortOrder order);
std::string totalsText(long long compares, long long swaps);

#endif  // EXPLORE_STEP_WORDS_H
