// libFuzzer target over the value reader of insertion-sort-explore: whatever
// the bytes, the reader gives values or one clear problem, never a crash, a
// hang or a sanitizer report, and what it gives holds together.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "quoting.h"
#include "stream_values.h"

namespace {

constexpr const char* kCutMark = "...";  // what follows a token shown cut

// Stops the run: libFuzzer keeps the input that got here.
void require(bool holds) {
  if (!holds) {
    __builtin_trap();
  }
}

// What the reader must give, worked out another way: split the whole input
// at the separators first, then judge each token with std::from_chars.
struct Expected {
  std::vector<int> values;
  ReadProblem problem = ReadProblem::none;
  std::string token;  // as the reader shows it
};

ReadProblem judge(const std::string& token, int& value) {
  const bool hasSign = token[0] == '-' || token[0] == '+';
  const std::string digits = token.substr(hasSign ? 1 : 0);
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return ReadProblem::notAnInteger;
  }
  const std::string number = (token[0] == '-' ? "-" : "") + digits;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    return ReadProblem::outsideInt;
  }
  require(error == std::errc() && end == number.data() + number.size());
  return ReadProblem::none;
}

// A token the reader gave up on once it was known to be bad is judged on
// what it read: the shortest start of it past kKeptTokenBytes that is bad
// already (once bad, every longer start of a token is bad too).
ReadProblem judgeLong(const std::string& token, int& value) {
  const ReadProblem whole = judge(token, value);
  if (whole == ReadProblem::none || token.size() <= kKeptTokenBytes) {
    return whole;
  }
  std::size_t good = kKeptTokenBytes;  // the reader reads on from here, bad or not
  std::size_t bad = token.size();      // the shortest known to be one
  while (bad - good > 1) {
    const std::size_t middle = good + (bad - good) / 2;
    (judge(token.substr(0, middle), value) == ReadProblem::none ? good : bad) = middle;
  }
  // A start of kKeptTokenBytes or fewer bytes does not count: the reader reads on.
  return judge(token.substr(0, std::max(bad, kKeptTokenBytes + 1)), value);
}

// What an error line shows of a bad token, as value_reader.h says: of the
// kKeptTokenBytes bytes the reader keeps, the first kShownTokenLength
// characters as quoting.h shows them, "..." after a token cut at either.
std::string tokenAsShown(const std::string& token) {
  return shownText(token.substr(0, kKeptTokenBytes), kShownTokenLength,
                   token.size() > kKeptTokenBytes);
}

Expected expectedReading(const std::string& bytes, std::size_t limit) {
  const char* const separators = ", \t\n\r\v\f";
  Expected expected;
  // A byte-order mark, whole and first, is not read: a part of one is.
  const std::size_t first = bytes.rfind("\xef\xbb\xbf", 0) == 0 ? 3 : 0;
  for (std::size_t start = bytes.find_first_not_of(separators, first); start != std::string::npos;
       start = bytes.find_first_not_of(separators, start)) {
    const std::size_t end = std::min(bytes.find_first_of(separators, start), bytes.size());
    const std::string token = bytes.substr(start, end - start);
    start = end;
    int value = 0;
    expected.problem =
        expected.values.size() == limit ? ReadProblem::tooMany : judgeLong(token, value);
    if (expected.problem != ReadProblem::none) {
      expected.token = tokenAsShown(token);
      return expected;
    }
    expected.values.push_back(value);
  }
  return expected;
}

// Gives the bytes one at a time and then, where the bytes end, fails as a
// read of a broken disk does, instead of ending.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(const std::string& bytes) : bytes_(bytes) {}

 protected:
  int_type underflow() override {
    if (next_ == bytes_.size()) {
      throw std::system_error(EIO, std::generic_category());
    }
    return traits_type::to_int_type(bytes_[next_]);
  }
  int_type uflow() override {
    const int_type c = underflow();
    ++next_;
    return c;
  }

 private:
  const std::string& bytes_;
  std::size_t next_ = 0;
};

void checkReading(const ValueReading& reading, std::size_t limit) {
  require(reading.values.size() <= limit);
  if (reading.problem == ReadProblem::none) {
    require(reading.token.empty() && reading.position == 0 && describeProblem(reading).empty());
    // The values, listed as the programs list them, read back as they are.
    std::string listing;
    for (const int value : reading.values) {
      listing += std::to_string(value) + ", ";
    }
    std::istringstream again(listing);
    const ValueReading reread = readValues(again, limit);
    require(reread.problem == ReadProblem::none && reread.values == reading.values);
    return;
  }
  require(reading.position == reading.values.size() + 1);
  require((reading.problem == ReadProblem::tooMany) == (reading.values.size() == limit));
  // Never more than the shown length, each character escaped at worst (a
  // three-byte bidirectional control as \xe2\x80\xae, 12 bytes), and "...".
  constexpr std::size_t kMostBytesShownPerCharacter = 3 * std::string_view("\\xhh").size();
  const std::size_t mostShown =
      kMostBytesShownPerCharacter * kShownTokenLength + std::string_view(kCutMark).size();
  require(!reading.token.empty() && reading.token.size() <= mostShown);
  const std::string message = describeProblem(reading);
  require(message.rfind("'" + reading.token + "' (value ", 0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::istringstream in(bytes);
  const ValueReading reading = readValues(in);
  checkReading(reading, kMostValues);
  // The text read whole (as the page reads it) reads as the stream does.
  const ValueReading fromText = readValues(std::string_view(bytes));
  require(fromText.values == reading.values && fromText.problem == reading.problem &&
          fromText.token == reading.token && fromText.position == reading.position);
  const Expected expected = expectedReading(bytes, kMostValues);
  require(reading.values == expected.values && reading.problem == expected.problem &&
          reading.token == expected.token);

  // A small limit, so that refusing the value after it is reached too; what
  // it reads is where the full reading started.
  const std::size_t limit = size > 0 ? data[0] % 8 : 0;
  std::istringstream limited(bytes);
  const ValueReading few = readValues(limited, limit);
  checkReading(few, limit);
  const ValueReading fewWhole = readValues(std::string_view(bytes), limit);
  require(fewWhole.values == few.values && fewWhole.problem == few.problem &&
          fewWhole.token == few.token && fewWhole.position == few.position);
  require(few.values.size() <= reading.values.size());
  for (std::size_t k = 0; k < few.values.size(); ++k) {
    require(few.values[k] == reading.values[k]);
  }

  // A read that fails where the bytes end instead of ending: the values up
  // to there, then the read error, unless the reader found its problem
  // first. It has, where a separator ends the bytes; it may not have without
  // one, since the last token may go on.
  FailingBuffer failing(bytes);
  std::istream broken(&failing);
  const ValueReading cut = readValues(broken);
  const bool endsTokens =
      size > 0 && std::string(", \t\n\r\v\f").find(bytes.back()) != std::string::npos;
  if (cut.problem == ReadProblem::readError) {
    require(cut.error.value() == EIO && broken.bad() &&
            describeProblem(cut) == "cannot read: " + cut.error.message());
    // Where a separator ends the bytes, every token of them was ended and judged.
    if (endsTokens || size == 0) {
      require(reading.problem == ReadProblem::none && cut.values == reading.values);
    }
    require(cut.values.size() <= reading.values.size() &&
            std::equal(cut.values.begin(), cut.values.end(), reading.values.begin()));
  } else {
    require(cut.problem == reading.problem && cut.token == reading.token &&
            cut.values == reading.values && !broken.bad());
  }

  // The whole input as one option argument, within int and within a seed's range
  // (kMostSeed, explore_limits.h).
  constexpr long long kLeastInt = std::numeric_limits<int>::min();
  constexpr long long kMostInt = std::numeric_limits<int>::max();
  const IntegerParse whole = parseInteger(bytes, kLeastInt, kMostInt);
  const IntegerParse seed = parseInteger(bytes, 0, kMostSeed);
  if (whole.problem == IntegerProblem::none) {
    require(parseInteger(std::to_string(whole.value), kLeastInt, kMostInt).value == whole.value);
    require(seed.problem == (whole.value < 0 ? IntegerProblem::below : IntegerProblem::none));
  }
  require((whole.problem == IntegerProblem::notAnInteger) ==
          (seed.problem == IntegerProblem::notAnInteger));
  return 0;
}
