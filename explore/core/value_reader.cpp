#include "value_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "quoting.h"

using value_reader_detail::TokenScanner;

namespace {

constexpr long long kLeastInt = std::numeric_limits<int>::min();
constexpr long long kMostInt = std::numeric_limits<int>::max();
constexpr char kByteOrderMark[] = "\xef\xbb\xbf";
constexpr std::size_t kByteOrderMarkLength = sizeof kByteOrderMark - 1;

bool isSeparator(int c) {
  return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One whole token, scanned as the reader scans one between separators.
TokenScanner scanned(const std::string& token) {
  TokenScanner scanner;
  for (const char c : token) {
    scanner.add(c);
  }
  return scanner;
}

ReadProblem valueProblem(IntegerProblem problem) {
  switch (problem) {
    case IntegerProblem::none:
      break;
    case IntegerProblem::notAnInteger:
      return ReadProblem::notAnInteger;
    case IntegerProblem::below:
    case IntegerProblem::above:
      return ReadProblem::outsideInt;
  }
  return ReadProblem::none;
}

}  // namespace

std::string TokenScanner::shown() const {
  const std::size_t kept = std::min(length_, kKeptTokenBytes);
  return shownText(std::string_view(kept_.data(), kept), kShownTokenLength, length_ > kept);
}

bool ValueReader::add(char c) {
  if (atStart_) {
    if (c == kByteOrderMark[markBytes_]) {
      atStart_ = ++markBytes_ < kByteOrderMarkLength;
      return true;
    }
    if (!takeMarkBegun()) {
      return false;
    }
  }
  return take(c);
}

bool ValueReader::takeMarkBegun() {
  atStart_ = false;
  for (std::size_t k = 0; k < markBytes_; ++k) {
    if (!take(kByteOrderMark[k])) {
      return false;
    }
  }
  return true;
}

bool ValueReader::take(char c) {
  if (over_) {
    return false;
  }
  const bool full = reading_.values.size() >= limit_;
  if (!isSeparator(static_cast<unsigned char>(c))) {
    token_.add(c);
    // Read on to the separator, unless the token is bad already and all of
    // it that its error line shows is in.
    if (token_.length() <= kKeptTokenBytes || !(full || token_.cannotFit(kLeastInt, kMostInt))) {
      return true;
    }
  }
  over_ = !judge(full);
  return !over_;
}

bool ValueReader::addAll(std::string_view text, bool endsHere) {
  const char* next = text.data();
  const char* const last = next + text.size();
  if (!over_) {
    // Room at once for every value the text can hold, up to the limit (each
    // takes a digit, and a separator before the next), instead of growing
    // the values ten times over for a thousand of them.
    std::vector<int>& values = reading_.values;
    values.reserve(values.size() + std::min(limit_ - values.size(), text.size() / 2 + 1));
  }
  // A first character that cannot begin a byte-order mark ends the wait for
  // one, as add() would find, so that the first token can be read at once.
  if (atStart_ && markBytes_ == 0 && next != last && *next != kByteOrderMark[0]) {
    atStart_ = false;
  }
  while (next != last) {
    if (atStart_ || over_ || !token_.empty() || reading_.values.size() >= limit_) {
      if (!add(*next++)) {
        return false;
      }
      continue;
    }
    next = addPlain(next, last, endsHere);
    // Not plain, or perhaps going on in the characters that come next: taken
    // a character at a time, as add() takes it.
    if (next != last && !add(*next++)) {
      return false;
    }
  }
  return true;
}

const char* ValueReader::addPlain(const char* next, const char* const last, bool ends) {
  // At most 9 digits: no such token is outside int, so it needs no judging.
  constexpr int kMostPlainDigits = 9;
  constexpr int kDecimalBase = 10;
  std::vector<int>& values = reading_.values;
  // The count and the room are kept here, not read off the vector, whose
  // fields each value stored might overwrite, for all the compiler knows.
  std::size_t room = limit_ - values.size();
  while (next != last) {
    if (isSeparator(static_cast<unsigned char>(*next))) {
      ++next;
      continue;
    }
    if (room == 0) {
      break;
    }
    const char* digit = next;
    const bool negative = *digit == '-';
    if (negative || *digit == '+') {
      ++digit;
    }
    int value = 0;
    const char* after = digit;
    // One bound for both ends, the most digits and the text's: a digit costs
    // one test of it, and one of the bound.
    const char* const digitsEnd = last - digit < kMostPlainDigits ? last : digit + kMostPlainDigits;
    for (; after != digitsEnd; ++after) {
      const auto digitValue = static_cast<unsigned>(*after - '0');
      if (digitValue >= static_cast<unsigned>(kDecimalBase)) {
        break;
      }
      value = value * kDecimalBase + static_cast<int>(digitValue);
    }
    if (after == digit ||
        (after == last ? !ends : !isSeparator(static_cast<unsigned char>(*after)))) {
      break;
    }
    values.push_back(negative ? -value : value);
    --room;
    next = after == last ? last : after + 1;
  }
  return next;
}

ValueReading& ValueReader::end() {
  if (atStart_) {
    takeMarkBegun();
  }
  if (!over_) {
    judge(reading_.values.size() >= limit_);
    over_ = true;
  }
  return reading_;
}

bool ValueReader::judge(bool full) {
  if (token_.empty()) {
    return true;
  }
  const IntegerParse parse = token_.finish(kLeastInt, kMostInt);
  const std::size_t position = reading_.values.size() + 1;
  const ReadProblem problem = full ? ReadProblem::tooMany : valueProblem(parse.problem);
  if (problem != ReadProblem::none) {
    reading_.problem = problem;
    reading_.token = token_.shown();
    reading_.position = position;
    return false;
  }
  reading_.values.push_back(static_cast<int>(parse.value));
  token_.clear();
  return true;
}

ValueReading readValues(std::string_view text, std::size_t limit) {
  ValueReader reader(limit);
  // Up to the end of the text, or until the reader wants no more of it.
  static_cast<void>(reader.addAll(text, true));
  return std::move(reader.end());
}

std::string describeProblem(const ValueReading& reading, const char* why) {
  const std::string where =
      "'" + reading.token + "' (value " + std::to_string(reading.position) + ")";
  switch (reading.problem) {
    case ReadProblem::none:
      break;
    case ReadProblem::notAnInteger:
      return where + " is not an integer";
    case ReadProblem::outsideInt:
      return where + " is outside int (" + std::to_string(kLeastInt) + " to " +
             std::to_string(kMostInt) + ")";
    case ReadProblem::tooMany:
      // The refused token stands at limit + 1, so position 4 gives "at most 3 values".
      return where + " is one too many: " + why + " at most " +
             std::to_string(reading.position - 1) + " values";
    case ReadProblem::readError:
      return "cannot read: " + reading.error.message();
  }
  return "";
}

IntegerParse parseInteger(const std::string& token, long long least, long long most) {
  // Separators are not skipped here: "1 2" and an empty token are both notAnInteger.
  return scanned(token).finish(least, most);
}

std::string shownToken(const std::string& token) { return scanned(token).shown(); }

std::string quotedToken(std::string_view token) { return inQuotes(token, kShownTokenLength); }
