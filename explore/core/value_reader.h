// Reads the values insertion-sort-explore sorts: integers separated by
// whitespace and/or commas, so that a listing line ("7, 3, 12, ") reads back
// as the values it shows. Pure: it touches nothing but the characters it is
// given, so any bytes can be fed to it (the fuzzer does). The same rules read
// standard input in the program (stream_values.h) and the text typed into the
// step-through page, where this file is compiled into its WebAssembly module.
#ifndef EXPLORE_VALUE_READER_H
#define EXPLORE_VALUE_READER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "explore_limits.h"

// How many characters of an offending token an error shows (see shownText()
// in quoting.h); a longer token is shown cut, with "..." after it, and is
// never held whole.
constexpr std::size_t kShownTokenLength = 32;

// A token or an option's argument as a message names it: in quotes, cut
// after kShownTokenLength characters (inQuotes(), quoting.h).
std::string quotedToken(std::string_view token);

// The bytes of a token kept for its error line: enough for kShownTokenLength
// characters of up to 4 bytes each. A token known to be bad is read no
// further than one byte past them, so that an endless one (say, standard
// input from /dev/zero) is refused at once.
constexpr std::size_t kKeptTokenBytes = 4 * kShownTokenLength;

enum class ReadProblem {
  none,
  notAnInteger,  // not an optional sign followed by decimal digits
  outsideInt,    // an integer, but outside int
  tooMany,       // one token more than the limit
  readError,     // the stream could not be read (see readValues)
};

struct ValueReading {
  std::vector<int> values;  // every value read before the problem, if any
  ReadProblem problem = ReadProblem::none;
  std::string token;         // the offending token as shown (see kShownTokenLength)
  std::size_t position = 0;  // its place among the values, counting from 1
  std::error_code error;     // for readError: why the stream could not be read
};

// One whole token, such as an option's argument, read by the rule values are
// read by: an optional sign ('+' or '-') followed by decimal digits, leading
// zeros allowed. The value, or the problem it has; below and above say
// which side of [least, most] an integer outside it lies on. The bounds must
// lie within +-2^40.
enum class IntegerProblem { none, notAnInteger, below, above };
struct IntegerParse {
  long long value = 0;
  IntegerProblem problem = IntegerProblem::none;
};
namespace value_reader_detail {

// Takes a token one character at a time and keeps only what it needs: its
// first bytes for the error line and its value, saturated, so that a token
// of any length costs the same memory. The bytes go into a fixed buffer, a
// store each, and become a string only for an error line: reading a valid
// token costs no more than its value.
class TokenScanner {
 public:
  void add(char c) {
    if (length_ < kKeptTokenBytes) {
      kept_[length_] = c;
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

  [[nodiscard]] std::string shown() const;

  // Ready for the next token, as a new scanner is; the kept bytes need no
  // clearing, since only the first length() of them are ever read.
  void clear() {
    length_ = 0;
    magnitude_ = 0;
    negative_ = false;
    digits_ = false;
    malformed_ = false;
  }

 private:
  static constexpr std::uint64_t kDecimalBase = 10;
  // 2^40: beyond every bound, and far from overflowing once more digits come.
  static constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40U;

  std::array<char, kKeptTokenBytes> kept_{};
  std::size_t length_ = 0;
  std::uint64_t magnitude_ = 0;
  bool negative_ = false;
  bool digits_ = false;
  bool malformed_ = false;
};

}  // namespace value_reader_detail

// Reads values from characters given one at a time: tokens up to the end,
// the first bad one or the (limit + 1)th one, whichever comes first. It
// wants nothing after the separator that ends that token, nor, once a token
// is known to be bad (a character no integer has, more digits than int
// holds, or one token too many), more than kKeptTokenBytes + 1 bytes of it:
// it is judged on those. A byte-order mark (U+FEFF in UTF-8, which some
// editors save at the start of a file) is read past at the very start of the
// characters; anywhere else it is a character no integer has.
class ValueReader {
 public:
  explicit ValueReader(std::size_t limit = kMostValues) : limit_(limit) {}

  // Takes the next character; false once the reading is over, when it wants
  // no more of them.
  bool add(char c);
  // Takes the characters of `text` in turn, as add() does, but reads a
  // plain token (an optional sign and at most 9 digits, then a separator)
  // at once: the program's own listings and the page's typed
  // values are made of them. With `endsHere`, nothing but end() follows the
  // text, so that its end also ends a plain token. False once the reading
  // is over.
  bool addAll(std::string_view text, bool endsHere = false);
  // The end of the characters: judges the last token. The reading so far.
  ValueReading& end();
  [[nodiscard]] ValueReading& reading() { return reading_; }

 private:
  // Takes a character after the byte-order mark, if any.
  bool take(char c);
  // Judges the token taken so far, if any; false if it was bad.
  bool judge(bool full);
  // Gives take() the bytes that began like a byte-order mark and are none.
  bool takeMarkBegun();
  // Reads plain tokens and the separators between them from `next` on, up
  // to `last` or the first character that is neither, or until the values
  // reach the limit; where it stopped. With `ends`, `last` ends a token.
  const char* addPlain(const char* next, const char* last, bool ends);

  std::size_t limit_;
  ValueReading reading_;
  value_reader_detail::TokenScanner token_;
  bool over_ = false;
  bool atStart_ = true;        // no character but those of a byte-order mark yet
  std::size_t markBytes_ = 0;  // how many of its bytes have come
};

// All of `text`, read as above.
ValueReading readValues(std::string_view text, std::size_t limit = kMostValues);

// The problem of a reading in the words of an error line, without the
// program's name: "'x3' (value 3) is not an integer"; for readError only
// the reason ("cannot read: Is a directory"). Empty if there is none. One
// token too many says why there is a limit: "... is one too many: `why` at
// most 65535 values".
std::string describeProblem(const ValueReading& reading,
                            const char* why = "the counts are exact for");

IntegerParse parseInteger(const std::string& token, long long least, long long most);

// A token as an error line shows it, without the quotes: shownText() of its
// first kShownTokenLength characters.
std::string shownToken(const std::string& token);

#endif  // EXPLORE_VALUE_READER_H
