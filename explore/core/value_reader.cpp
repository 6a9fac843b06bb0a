#include "value_reader.h"

#include <cstdint>
#include <limits>

#include "quoting.h"

namespace {

constexpr long long kLeastInt = std::numeric_limits<int>::min();
constexpr long long kMostInt = std::numeric_limits<int>::max();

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
    if (length_ == 1 && (c == '-' || c == '+')) {
      negative_ = c == '-';
    } else if (c >= '0' && c <= '9') {
      digits_ = true;
      // Past kSaturated the token is outside every range allowed whatever follows.
      if (magnitude_ <= kSaturated) {
        magnitude_ = magnitude_ * kDecimalBase + static_cast<std::uint64_t>(c - '0');
      }
    } else {
      malformed_ = true;
    }
  }

  [[nodiscard]] bool empty() const { return length_ == 0; }
  [[nodiscard]] std::size_t length() const { return length_; }

  // Whether no characters that may follow can make this an integer in
  // [least, most]: digits only make the magnitude larger.
  [[nodiscard]] bool cannotFit(long long least, long long most) const {
    const auto magnitude = static_cast<long long>(magnitude_);
    return malformed_ || (negative_ ? -magnitude < least : magnitude > most);
  }

  [[nodiscard]] IntegerParse finish(long long least, long long most) const {
    IntegerParse parse;
    const auto magnitude = static_cast<long long>(magnitude_);
    const long long value = negative_ ? -magnitude : magnitude;
    if (malformed_ || !digits_) {
      parse.problem = IntegerProblem::notAnInteger;
    } else if (value < least) {
      parse.problem = IntegerProblem::below;
    } else if (value > most) {
      parse.problem = IntegerProblem::above;
    } else {
      parse.value = value;
    }
    return parse;
  }

  [[nodiscard]] std::string shown() const {
    return shownText(kept_, kShownTokenLength, length_ > kept_.size());
  }

 private:
  static constexpr std::uint64_t kDecimalBase = 10;
  // 2^40: beyond every bound, and far from overflowing once more digits come.
  static constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40U;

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
    Traits::int_type c = Traits::eof();
    try {
      c = buffer->sbumpc();
    } catch (const std::system_error& failure) {
      reading.problem = ReadProblem::readError;
      reading.error = failure.code();
      in.setstate(std::ios::badbit);
      return reading;
    }
    const bool atEnd = Traits::eq_int_type(c, Traits::eof());
    const bool full = reading.values.size() >= limit;
    if (!atEnd && !isSeparator(c)) {
      token.add(Traits::to_char_type(c));
      // Read on to the separator, unless the token is bad already and all
      // of it that its error line shows is in.
      if (token.length() <= kKeptTokenBytes || !(full || token.cannotFit(kLeastInt, kMostInt))) {
        continue;
      }
    }
    if (!token.empty()) {
      const IntegerParse parse = token.finish(kLeastInt, kMostInt);
      const std::size_t position = reading.values.size() + 1;
      const ReadProblem problem = full ? ReadProblem::tooMany : valueProblem(parse.problem);
      if (problem != ReadProblem::none) {
        reading.problem = problem;
        reading.token = token.shown();
        reading.position = position;
        return reading;
      }
      reading.values.push_back(static_cast<int>(parse.value));
      token = TokenScanner();
    }
    if (atEnd) {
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
      return where + " is outside int (" + std::to_string(kLeastInt) + " to " +
             std::to_string(kMostInt) + ")";
    case ReadProblem::tooMany:
      return where + " is one too many: the counts are exact for at most " +
             std::to_string(reading.position - 1) + " values";
    case ReadProblem::readError:
      return "cannot read: " + reading.error.message();
  }
  return "";
}

IntegerParse parseInteger(const std::string& token, long long least, long long most) {
  return scanned(token).finish(least, most);
}

std::string shownToken(const std::string& token) { return scanned(token).shown(); }
