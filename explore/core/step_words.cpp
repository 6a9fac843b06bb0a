/*
 * Turns the steps of the sort into lines of text and works out where the totals beside them line
 * up. The wording comes from one table of templates, picked by step and sort order. One function
 * walks a template and puts numbers in place of its braced fields, while another walks the same
 * templates only to measure them, so a reworded template moves the column with it. Nothing is kept
 * between calls.
 */
#include "step_words.h"

#include <algorithm>
#include <cstring>

// The switch has no default label, so a compiler that checks enum switches can point out a word
// added without a name; a value outside the enum gives "".
const char* stepWordName(StepWord word) {
  switch (word) {
    case StepWord::passHeading:
      return "passHeading";
    case StepWord::movesRight:
      return "movesRight";
    case StepWord::stopsSmaller:
      return "stopsSmaller";
    case StepWord::stopsEqual:
      return "stopsEqual";
    case StepWord::staysSmaller:
      return "staysSmaller";
    case StepWord::staysEqual:
      return "staysEqual";
    case StepWord::goesDown:
      return "goesDown";
    case StepWord::nothingToSort:
      return "nothingToSort";
    case StepWord::compareLine:
      return "compareLine";
  }
  return "";
}

// Returns string literals, which callers may keep and must not free. A field has to be spelled
// exactly as stepText() and totalsColumn() spell it, braces included, or it is shown as plain text
// and measured as such.
const char* stepTemplate(StepWord word, SortOrder order) {
  // The two orders' words differ only where the held value is set against
  // its neighbour: largest first it passes a smaller one, smallest first a
  // greater one.
  const bool largestFirst = order == SortOrder::largestFirst;
  switch (word) {
    case StepWord::passHeading:
      return "pass {pass}: hold {held} (position {position})";
    case StepWord::movesRight:
      return largestFirst ? "compare {held} with {other}: greater, {other} moves right"
                          : "compare {held} with {other}: smaller, {other} moves right";
    case StepWord::stopsSmaller:
      return largestFirst ? "compare {held} with {other}: smaller, {held} stops"
                          : "compare {held} with {other}: greater, {held} stops";
    case StepWord::stopsEqual:
      return "compare {held} with {other}: equal, {held} stops";
    case StepWord::staysSmaller:
      return largestFirst
                 ? "compare {held} with {other}: smaller, {held} stays at position {position}"
                 : "compare {held} with {other}: greater, {held} stays at position {position}";
    case StepWord::staysEqual:
      return "compare {held} with {other}: equal, {held} stays at position {position}";
    case StepWord::goesDown:
      return "{held} goes down at position {position}";
    case StepWord::nothingToSort:
      return "1 value, in order already: the sort makes no compare and no swap.";
    case StepWord::compareLine:
      return largestFirst ? "compare(key, a[j \u2212 1]) = 1: the held value is greater than its "
                            "left neighbour, so the neighbour moves right"
                          : "compare(key, a[j \u2212 1]) = \u2212"  // U+2212, then the 1
                            "1: the held value is smaller than its left neighbour, so the "
                            "neighbour moves right";
  }
  return "";
}

// With held 7 and other 3, movesRight largest first gives "compare 7 with 3: greater, 3 moves
// right"; a field used twice is filled in twice.
std::string stepText(StepWord word, const StepFields& fields, SortOrder order) {
  struct Field {
    const char* name;
    long long value;
  };
  const Field known[] = {{"{pass}", fields.pass},
                         {"{held}", fields.held},
                         {"{other}", fields.other},
                         {"{position}", fields.position}};
  std::string text;
  for (const char* at = stepTemplate(word, order); *at != '\0';) {
    // The words up to the next brace as they are; a field's name is looked
    // for only where one can start (--steps writes a line a step).
    const std::size_t plain = std::strcspn(at, "{");
    text.append(at, plain);
    at += plain;
    // Without this stop, the terminator would be copied as text and the walk would run past the
    // end of the template.
    if (*at == '\0') {
      break;
    }
    bool replaced = false;
    for (const Field& field : known) {
      const std::size_t length = std::strlen(field.name);
      if (std::strncmp(at, field.name, length) == 0) {
        text += std::to_string(field.value);
        at += length;
        replaced = true;
        break;
      }
    }
    // A brace that starts no known field is copied as it stands; stepping over it also keeps the
    // loop from finding the same brace forever.
    if (!replaced) {
      text += *at++;
    }
  }
  return text;
}

// With both widths 1, the longest line is staysSmaller's: 2 for the indent and 48 for the text, so
// the result is 51.
std::size_t totalsColumn(std::size_t valueWidth, std::size_t positionWidth, SortOrder order) {
  const StepWord steps[] = {StepWord::movesRight,   StepWord::stopsSmaller, StepWord::stopsEqual,
                            StepWord::staysSmaller, StepWord::staysEqual,   StepWord::goesDown};
  const char indent[] = "  ";
  std::size_t longest = 0;
  for (const StepWord word : steps) {
    std::size_t length = sizeof indent - 1;
    for (const char* at = stepTemplate(word, order); *at != '\0';) {
      const bool value = std::strncmp(at, "{held}", 6) == 0 || std::strncmp(at, "{other}", 7) == 0;
      const bool position =
          std::strncmp(at, "{position}", 10) == 0 || std::strncmp(at, "{pass}", 6) == 0;
      if (value || position) {
        length += value ? valueWidth : positionWidth;
        // The match above included the closing brace, so strchr() finds one here.
        at = std::strchr(at, '}') + 1;
      } else {
        // Counts bytes, which equal columns only while these six templates stay ASCII.
        ++length;
        ++at;
      }
    }
    longest = std::max(longest, length);
  }
  return longest + 1;
}

std::string totalsText(long long compares, long long swaps) {
  return "[compares " + std::to_string(compares) + ", swaps " + std::to_string(swaps) + "]";
}
