// Reads the values insertion-sort-explore sorts: integers separated by
// whitespace and/or commas, so that a listing line ("7, 3, 12, ") reads back
// as the values it shows. Pure: it touches nothing but the stream it is given,
// so any bytes can be fed to it (the fuzzer does).
#ifndef EXPLORE_VALUE_READER_H
#define EXPLORE_VALUE_READER_H

#include <cstddef>
#include <istream>
#include <string>
#include <system_error>
#include <vector>

// The most values one run sorts: the sort's int counters stay exact for one
// sort of up to 65535 values, and its worst case at 65536 overflows them.
constexpr std::size_t kMostValues = 65535;

// How many characters of an offending token an error shows (see shownText()
// in quoting.h); a longer token is shown cut, with "..." after it, and is
// never held whole.
constexpr std::size_t kShownTokenLength = 32;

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

// Reads tokens up to the end of the stream, the first bad one or the
// (limit + 1)th one, whichever comes first; reads nothing after the
// separator that ends that token, nor, once a token is known to be bad (a
// character no integer has, more digits than int holds, or one token too
// many), more than kKeptTokenBytes + 1 bytes of it: it is judged on those.
// A stream buffer that cannot read says so by throwing std::system_error
// (DescriptorInput does); that ends the reading with readError and the
// stream's badbit set, the values read until then kept. Any other buffer's
// end of input is taken for the end of the values.
ValueReading readValues(std::istream& in, std::size_t limit = kMostValues);

// The problem of a reading in the words of an error line, without the
// program's name: "'x3' (value 3) is not an integer"; for readError only
// the reason ("cannot read: Is a directory"). Empty if there is none.
std::string describeProblem(const ValueReading& reading);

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
IntegerParse parseInteger(const std::string& token, long long least, long long most);

// A token as an error line shows it, without the quotes: shownText() of its
// first kShownTokenLength characters.
std::string shownToken(const std::string& token);

#endif  // EXPLORE_VALUE_READER_H
