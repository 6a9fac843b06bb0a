// The words of the step-by-step narration. They are kept as templates with
// named fields, so that the lines of --steps fill them in here and anything
// that replays the steps elsewhere can carry the same templates: the words
// exist in this one place.
#ifndef EXPLORE_STEP_WORDS_H
#define EXPLORE_STEP_WORDS_H

#include <string>

enum class StepWord {
  passHeading,    // a pass begins
  movesRight,     // a compare the held value wins: the neighbour shifts
  stopsSmaller,   // a compare against a larger neighbour, after it has moved
  stopsEqual,     // against an equal one, which it never passes
  staysSmaller,   // a compare against a larger neighbour, before it has moved
  staysEqual,     // against an equal one
  goesDown,       // the held value is put down
  nothingToSort,  // one value: no pass, no step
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
    StepWord::passHeading,  StepWord::movesRight, StepWord::stopsSmaller, StepWord::stopsEqual,
    StepWord::staysSmaller, StepWord::staysEqual, StepWord::goesDown,     StepWord::nothingToSort};
const char* stepWordName(StepWord word);

// The template, e.g. "compare {held} with {other}: greater, {other} moves right".
const char* stepTemplate(StepWord word);

// The template with its fields filled in.
std::string stepText(StepWord word, const StepFields& fields);

// What a swap is, where a count of swaps is shown: one element write.
constexpr const char* kSwapMeaning =
    "A swap here is one element write: a shift one place right, or the put-down.";

// Where the running totals start on the step lines of one sort: one space
// after the longest line any step could have when no value is wider than
// `valueWidth` characters and no position or pass number than
// `positionWidth`, so that the totals of every line stand in one column.
std::size_t totalsColumn(std::size_t valueWidth, std::size_t positionWidth);
std::string totalsText(long long compares, long long swaps);

#endif  // EXPLORE_STEP_WORDS_H
