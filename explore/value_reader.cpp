/*
 * Turns separated decimal tokens into ints, stopping at the first token that is bad or exceeds the
 * limit. readValues() feeds bytes from the stream's buffer to a TokenScanner until a separator or
 * the end closes the token, then asks the scanner for a value or a problem; values read before a
 * problem stay in the result. parseInt() and shownToken() put one string through the same scanner,
 * where a separator counts as a malformed character.
 */
#include "value_reader.h"

#include <cstdint>
#include <limits>

#include "quoting.h"

namespace {

bool isSeparator(int c) {
  return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Takes a token one character at a time and keeps only what it needs: its
// first bytes for the error line and its value, saturated, so that a token
// of any length costs the same memory.
class TokenScanner {
 public:
  void add(char c) {
    if (kept_.size() < kKeptTokenBytes) {
      kept_ += c;
    }
    ++length_;
    // A sign counts only as the first character, so "+-5" is malformed; a lone "-" fails later for
    // want of digits.
    if (length_ == 1 && (c == '-' || c == '+')) {
      negative_ = c == '-';
    } else if (c >= '0' && c <= '9') {
      digits_ = true;
      // Past kSaturated the token is outside int whatever follows.
      if (magnitude_ <= kSaturated) {
        // The guard keeps this from wrapping: 99999999999 stops growing at 9999999999, already too
        // large.
        magnitude_ = magnitude_ * kDecimalBase + static_cast<std::uint64_t>(c - '0');
      }
    } else {
      malformed_ = true;
    }
  }

  [[nodiscard]] bool empty() const { return length_ == 0; }

  [[nodiscard]] IntParse finish() const {
    IntParse parse;
    // Tested before the range, so "99999999999x" is not an integer rather than outside int.
    if (malformed_ || !digits_) {
      parse.problem = ReadProblem::notAnInteger;
    } else if (magnitude_ > (negative_ ? kSaturated : kSaturated - 1)) {
      parse.problem = ReadProblem::outsideInt;
    } else {
      const auto magnitude = static_cast<long long>(magnitude_);
      parse.value = static_cast<int>(negative_ ? -magnitude : magnitude);
    }
    return parse;
  }

  [[nodiscard]] std::string shown() const {
    return shownText(kept_, kShownTokenLength, length_ > kept_.size());
  }

 private:
  static constexpr std::uint64_t kDecimalBase = 10;
  // 2^31: the magnitude of INT_MIN, one more than INT_MAX.
  static constexpr std::uint64_t kSaturated =
      static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + 1;

  std::string kept_;
  std::size_t length_ = 0;
  std::uint64_t magnitude_ = 0;
  bool negative_ = false;
  bool digits_ = false;
  bool malformed_ = false;
};

// One whole token, scanned as the reader scans one between separators.
TokenScanner scanned(const std::string& token) {
  TokenScanner scanner;
  for (const char c : token) {
    scanner.add(c);
  }
  return scanner;
}

}  // namespace

ValueReading readValues(std::istream& in, std::size_t limit) {
  ValueReading reading;
  std::streambuf* const buffer = in.rdbuf();
  if (buffer == nullptr) {
    in.setstate(std::ios::badbit);
    return reading;
  }
  using Traits = std::istream::traits_type;
  TokenScanner token;
  for (;;) {
    const Traits::int_type c = buffer->sbumpc();
    const bool atEnd = Traits::eq_int_type(c, Traits::eof());
    if (!atEnd && !isSeparator(c)) {
      token.add(Traits::to_char_type(c));
      continue;
    }
    // Runs of separators leave the token empty and add no value.
    if (!token.empty()) {
      const IntParse parse = token.finish();
      const std::size_t position = reading.values.size() + 1;
      // The limit outranks the token's own problem: with limit 2, "1 2 x" reports x as one too
      // many, at position 3.
      const ReadProblem problem =
          reading.values.size() >= limit ? ReadProblem::tooMany : parse.problem;
      if (problem != ReadProblem::none) {
        reading.problem = problem;
        reading.token = token.shown();
        reading.position = position;
        return reading;
      }
      reading.values.push_back(parse.value);
      token = TokenScanner();
    }
    // Checked after the token is handled, so a last value needs no separator behind it.
    if (atEnd) {
      // Reading the buffer directly leaves the stream's state alone, so the end is flagged by
      // hand.
      in.setstate(std::ios::eofbit);
      return reading;
    }
  }
}

std::string describeProblem(const ValueReading& reading) {
  const std::string where =
      "'" + reading.token + "' (value " + std::to_string(reading.position) + ")";
  switch (reading.problem) {
    case ReadProblem::none:
      break;
    case ReadProblem::notAnInteger:
      return where + " is not an integer";
    case ReadProblem::outsideInt:
      return where + " is outside int (" + std::to_string(std::numeric_limits<int>::min()) +
             " to " + std::to_string(std::numeric_limits<int>::max()) + ")";
    case ReadProblem::tooMany:
      // The refused value sits just past the limit, so position 3 means at most 2.
      return where + " is one too many: the counts are exact for at most " +
             std::to_string(reading.position - 1) + " values";
  }
  return "";
}

IntParse parseInt(const std::string& token) { return scanned(token).finish(); }

std::string shownToken(const std::string& token) { return scanned(token).shown(); }
