#include "step_words.h"

#include <algorithm>
#include <cstring>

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
  }
  return "";
}

const char* stepTemplate(StepWord word) {
  switch (word) {
    case StepWord::passHeading:
      return "pass {pass}: hold {held} (position {position})";
    case StepWord::movesRight:
      return "compare {held} with {other}: greater, {other} moves right";
    case StepWord::stopsSmaller:
      return "compare {held} with {other}: smaller, {held} stops";
    case StepWord::stopsEqual:
      return "compare {held} with {other}: equal, {held} stops";
    case StepWord::staysSmaller:
      return "compare {held} with {other}: smaller, {held} stays at position {position}";
    case StepWord::staysEqual:
      return "compare {held} with {other}: equal, {held} stays at position {position}";
    case StepWord::goesDown:
      return "{held} goes down at position {position}";
    case StepWord::nothingToSort:
      return "1 value, in order already: the sort makes no compare and no swap.";
  }
  return "";
}

std::string stepText(StepWord word, const StepFields& fields) {
  struct Field {
    const char* name;
    long long value;
  };
  const Field known[] = {{"{pass}", fields.pass},
                         {"{held}", fields.held},
                         {"{other}", fields.other},
                         {"{position}", fields.position}};
  std::string text;
  for (const char* at = stepTemplate(word); *at != '\0';) {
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
    if (!replaced) {
      text += *at++;
    }
  }
  return text;
}

std::size_t totalsColumn(std::size_t valueWidth, std::size_t positionWidth) {
  const StepWord steps[] = {StepWord::movesRight,   StepWord::stopsSmaller, StepWord::stopsEqual,
                            StepWord::staysSmaller, StepWord::staysEqual,   StepWord::goesDown};
  const char indent[] = "  ";
  std::size_t longest = 0;
  for (const StepWord word : steps) {
    std::size_t length = sizeof indent - 1;
    for (const char* at = stepTemplate(word); *at != '\0';) {
      const bool value = std::strncmp(at, "{held}", 6) == 0 || std::strncmp(at, "{other}", 7) == 0;
      const bool position =
          std::strncmp(at, "{position}", 10) == 0 || std::strncmp(at, "{pass}", 6) == 0;
      if (value || position) {
        length += value ? valueWidth : positionWidth;
        at = std::strchr(at, '}') + 1;
      } else {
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
