// The parts of insertion-sort-explore that work on the input: the reader
// and the buffer it reads standard input through, how messages quote, the
// generator and the arrangements, the input's figures, the order check and
// the record of the sort's passes, in either order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <functional>
#include <iostream>
#include <iterator>
#include <numeric>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "count_oracle.h"
#include "descriptor_input.h"
#include "generate.h"
#include "input_figures.h"
#include "observed_sort.h"
#include "pass_record.h"
#include "quoting.h"
#include "sort_order.h"
#include "sorting.h"
#include "stdout_capture.h"
#include "stream_values.h"
#include "test_support.h"
#include "transcript.h"
#include "transcript_text.h"
#include "value_reader.h"

namespace {

// The text read as a stream, as standard input is, and as a string, as the
// page's module reads what is typed: the two must come to the same reading.
ValueReading readText(const std::string& text, std::size_t limit = kMostValues) {
  std::istringstream in(text);
  ValueReading fromStream = readValues(in, limit);
  const ValueReading fromString = readValues(std::string_view(text), limit);
  EXPECT_EQ(fromStream.values, fromString.values);
  EXPECT_EQ(fromStream.problem, fromString.problem);
  EXPECT_EQ(fromStream.token, fromString.token);
  EXPECT_EQ(fromStream.position, fromString.position);
  return fromStream;
}

TEST(ValueReaderTest, ReadsIntegersBetweenWhitespaceAndCommas) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"nothing", "", {}},
      {"only separators", " ,\n\t,, \r\n", {}},
      {"spaces", "5 3 9 1 7", {5, 3, 9, 1, 7}},
      {"a pasted listing line", "7, 3, 12, 3, 9, \n", {7, 3, 12, 3, 9}},
      {"commas without spaces", "7,3,12", {7, 3, 12}},
      {"new lines and tabs", "5\n3\t9\r\n1\v7\f", {5, 3, 9, 1, 7}},
      {"signs", "-3 +4 -0 0", {-3, 4, 0, 0}},
      {"signs after the first value", "0 -3 +4 -12,-7", {0, -3, 4, -12, -7}},
      {"the ends of int", "-2147483648,2147483647", {-2147483648, 2147483647}},
      // A text read whole reads a token of a sign and 9 digits at once, even
      // the first and the last, with nothing after it.
      {"one value of a sign and 9 digits", "-999999999", {-999999999}},
      {"leading zeros past the shown length",
       "-00000000000000000000000000000000000000000042 0000000000000000000000000000000000000000",
       {-42, 0}},
      // As some editors save a file: the byte-order mark is read past.
      {"a byte-order mark at the start",
       "\xef\xbb\xbf"
       "5 3 9\n",
       {5, 3, 9}},
      {"a byte-order mark and nothing else", "\xef\xbb\xbf", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ValueReading reading = readText(c.text);
    EXPECT_EQ(ReadProblem::none, reading.problem) << describeProblem(reading);
    EXPECT_EQ(c.values, reading.values);
  }
}

TEST(ValueReaderTest, StopsAtTheFirstBadTokenAndNamesIt) {
  struct Case {
    std::string text;
    std::vector<int> before;  // the values read before it
    const char* message;
  };
  const Case cases[] = {
      {"5 3 x3 7", {5, 3}, "'x3' (value 3) is not an integer"},
      {"x3 y4", {}, "'x3' (value 1) is not an integer"},
      {"1, - 5", {1}, "'-' (value 2) is not an integer"},
      {"+", {}, "'+' (value 1) is not an integer"},
      {"--5", {}, "'--5' (value 1) is not an integer"},
      {"5-", {}, "'5-' (value 1) is not an integer"},
      {"4 1e3", {4}, "'1e3' (value 2) is not an integer"},
      {"0x10", {}, "'0x10' (value 1) is not an integer"},
      {"3.0", {}, "'3.0' (value 1) is not an integer"},
      {"7;8", {}, "'7;8' (value 1) is not an integer"},
      {std::string("1 2\0003", 5), {1}, "'2\\x003' (value 2) is not an integer"},
      {"1 \x1b[31m", {1}, "'\\x1b[31m' (value 2) is not an integer"},
      // Only at the very start is a byte-order mark read past; a second one
      // belongs to the token, as does one that is only begun.
      {"5 \xef\xbb\xbf"
       "3",
       {5},
       R"('\xef\xbb\xbf3' (value 2) is not an integer)"},
      {"\xef\xbb\xbf\xef\xbb\xbf"
       "5",
       {},
       R"('\xef\xbb\xbf5' (value 1) is not an integer)"},
      {"\xef\xbb"
       "5",
       {},
       R"('\xef\xbb5' (value 1) is not an integer)"},
      {"\xef\xbb", {}, R"('\xef\xbb' (value 1) is not an integer)"},
      {"\xef"
       "5 3",
       {},
       R"('\xef5' (value 1) is not an integer)"},
      {"1 5\xe2\x80\x8b", {1}, R"('5\xe2\x80\x8b' (value 2) is not an integer)"},
      {"1 2 2147483648",
       {1, 2},
       "'2147483648' (value 3) is outside int (-2147483648 to 2147483647)"},
      {"-2147483649", {}, "'-2147483649' (value 1) is outside int (-2147483648 to 2147483647)"},
      // Ten digits with a separator after them: a text read whole reads
      // them as a character-by-character reading does.
      {"2147483648 1", {}, "'2147483648' (value 1) is outside int (-2147483648 to 2147483647)"},
      {"7 -2147483649,", {7}, "'-2147483649' (value 2) is outside int (-2147483648 to 2147483647)"},
      // Its digits run past 2^31; kept in 32 bits, it would wrap to INT_MIN.
      {"-21474836480", {}, "'-21474836480' (value 1) is outside int (-2147483648 to 2147483647)"},
      {"4294967296", {}, "'4294967296' (value 1) is outside int (-2147483648 to 2147483647)"},
      {"99999999999999999999999",
       {},
       "'99999999999999999999999' (value 1) is outside int "
       "(-2147483648 to 2147483647)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ValueReading reading = readText(c.text);
    EXPECT_EQ(c.before, reading.values);
    EXPECT_EQ(c.message, describeProblem(reading));
  }
}

TEST(ValueReaderTest, ShowsOnlyTheStartOfALongToken) {
  const std::string longWord(100000, 'a');
  const ValueReading word = readText("1 " + longWord + " 2");
  EXPECT_EQ(std::string(kShownTokenLength, 'a') + "...", word.token);
  EXPECT_EQ(2U, word.position);
  EXPECT_EQ(ReadProblem::notAnInteger, word.problem);

  // A long number is outside int however it goes on, unless it is all zeros.
  const std::string longNumber = "1" + std::string(100000, '0');
  const ValueReading number = readText(longNumber);
  EXPECT_EQ(ReadProblem::outsideInt, number.problem);
  EXPECT_EQ(longNumber.substr(0, kShownTokenLength) + "...", number.token);
  const std::string exactlyShown(kShownTokenLength, '7');
  EXPECT_EQ(exactlyShown, readText(exactlyShown).token);
}

TEST(ValueReaderTest, RefusesTheValueAfterTheLimitAndReadsNoFurther) {
  std::istringstream in("1 2 3 4 5");
  const ValueReading reading = readValues(in, 3);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), reading.values);
  EXPECT_EQ("'4' (value 4) is one too many: the counts are exact for at most 3 values",
            describeProblem(reading));
  EXPECT_EQ("'4' (value 4) is one too many: the page plays at most 3 values",
            describeProblem(readText("1 2 3 4 5", 3), "the page plays"));
  // The separator that ended the token is gone, the rest is still there.
  const std::string rest(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ("5", rest);

  // The last token too, with nothing after it.
  EXPECT_EQ("'3' (value 3) is one too many: the page plays at most 2 values",
            describeProblem(readText("1 2 3", 2), "the page plays"));

  // Exactly the limit is fine, trailing separators included; so is the real one.
  EXPECT_EQ(ReadProblem::none, readText("1 2 3 ,\n", 3).problem);
  std::string full;
  for (std::size_t k = 0; k < kMostValues; ++k) {
    full += "7, ";
  }
  EXPECT_EQ(kMostValues, readText(full).values.size());
  const ValueReading over = readText(full + "x");
  EXPECT_EQ(ReadProblem::tooMany, over.problem);
  EXPECT_EQ(kMostValues + 1, over.position);
  EXPECT_EQ(kMostValues, over.values.size());
}

// A token known to be bad, of an endless input for all the reader can
// tell: it is refused after the bytes its error line shows, the rest unread.
TEST(ValueReaderTest, StopsReadingABadTokenOnceItIsShown) {
  struct Case {
    const char* what;
    std::string token;  // followed by a lot more of its last byte
    ReadProblem problem;
  };
  const Case cases[] = {
      {"NUL bytes", std::string(1, '\0'), ReadProblem::notAnInteger},
      {"digits past int", "1234567890123", ReadProblem::outsideInt},
      {"a sign, then digits past int", "-9", ReadProblem::outsideInt},
      {"letters", "abc", ReadProblem::notAnInteger},
      {"a letter after zeros", std::string(300, '0') + "x", ReadProblem::notAnInteger},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string endless = c.token + std::string(100000, c.token.back());
    std::istringstream in("5 " + endless + " 6");
    const ValueReading reading = readValues(in);
    EXPECT_EQ(c.problem, reading.problem);
    EXPECT_EQ(std::vector<int>{5}, reading.values);
    EXPECT_EQ(shownToken(endless), reading.token);
    // It read the token up to its problem, or one byte past what it shows.
    const std::size_t read = std::max(c.token.size(), kKeptTokenBytes + 1);
    const std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(endless.size() - read + 2, rest.size());
  }
  // One token too many is known at its first byte, and shown as any other.
  std::istringstream over("1 2 " + std::string(100000, '3'));
  const ValueReading tooMany = readValues(over, 2);
  EXPECT_EQ(ReadProblem::tooMany, tooMany.problem);
  EXPECT_EQ(std::string(32, '3') + "...", tooMany.token);
  EXPECT_EQ(100000 - kKeptTokenBytes - 1,
            std::string(std::istreambuf_iterator<char>(over), {}).size());
}

// Gives its bytes, then fails the next read as a broken disk does.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string bytes) : bytes_(std::move(bytes)) {
    setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
  }

 protected:
  int_type underflow() override { throw std::system_error(EIO, std::generic_category()); }

 private:
  std::string bytes_;
};

TEST(ValueReaderTest, AFailedReadIsNotTheEnd) {
  struct Case {
    std::string before;  // what was read before the failure
    std::vector<int> values;
  };
  const Case cases[] = {{"", {}}, {"5 3 9 ", {5, 3, 9}}, {"5 3 9", {5, 3}}, {"7,", {7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    FailingBuffer buffer(c.before);
    std::istream in(&buffer);
    const ValueReading reading = readValues(in);
    EXPECT_EQ(ReadProblem::readError, reading.problem);
    EXPECT_EQ(EIO, reading.error.value());
    EXPECT_EQ("cannot read: Input/output error", describeProblem(reading));
    EXPECT_EQ(c.values, reading.values);
    EXPECT_TRUE(in.bad());
  }
  // A bad token before the failure is the problem: the reader stops there.
  FailingBuffer buffer("1 x2 ");
  std::istream in(&buffer);
  EXPECT_EQ("'x2' (value 2) is not an integer", describeProblem(readValues(in)));
}

TEST(DescriptorInputTest, TellsAFailedReadFromTheEnd) {
  int ends[2] = {-1, -1};
  ASSERT_EQ(0, pipe(ends));
  const std::string sent = "7, 3, 12, \n" + std::string(100000, ' ') + "9";
  // More than a pipe holds: a child writes it while this reads.
  const pid_t writer = fork();
  if (writer == 0) {
    close(ends[0]);
    const bool whole =
        write(ends[1], sent.data(), sent.size()) == static_cast<ssize_t>(sent.size());
    _exit(whole ? 0 : 1);
  }
  close(ends[1]);
  {
    DescriptorInput buffer(ends[0]);
    std::istream in(&buffer);
    const ValueReading reading = readValues(in);
    EXPECT_EQ(ReadProblem::none, reading.problem) << describeProblem(reading);
    EXPECT_EQ((std::vector<int>{7, 3, 12, 9}), reading.values);
  }
  close(ends[0]);
  int status = -1;
  waitpid(writer, &status, 0);
  EXPECT_EQ(0, status);

  const TempFolder folder;
  const int fd = open(folder.path().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  DescriptorInput buffer(fd);
  std::istream in(&buffer);
  const ValueReading reading = readValues(in);
  close(fd);
  EXPECT_EQ(ReadProblem::readError, reading.problem);
  EXPECT_EQ(EISDIR, reading.error.value());
}

TEST(ValueReaderTest, ParsesAWholeTokenOnly) {
  const auto withinInt = [](const std::string& token) {
    return parseInteger(token, INT_MIN, INT_MAX);
  };
  EXPECT_EQ(12, withinInt("12").value);
  EXPECT_EQ(IntegerProblem::none, withinInt("-2147483648").problem);
  EXPECT_EQ(IntegerProblem::notAnInteger, withinInt("").problem);
  EXPECT_EQ(IntegerProblem::notAnInteger, withinInt("1 2").problem);
  EXPECT_EQ(IntegerProblem::notAnInteger, withinInt("12,").problem);
  EXPECT_EQ(IntegerProblem::above, withinInt("2147483648").problem);
}

// Values, --size and --seed are read by one rule, within their own bounds.
TEST(ParseIntegerTest, OneRuleForEveryRange) {
  struct Case {
    const char* token;
    long long least;
    long long most;
    IntegerProblem problem;
    long long value;
  };
  constexpr long long kSeed = 4294967295LL;
  const Case cases[] = {
      {"5", 1, 65535, IntegerProblem::none, 5},
      {"+5", 1, 65535, IntegerProblem::none, 5},
      {"+5", 0, kSeed, IntegerProblem::none, 5},
      {"-0", 0, kSeed, IntegerProblem::none, 0},
      {"0004294967295", 0, kSeed, IntegerProblem::none, kSeed},
      {"4294967296", 0, kSeed, IntegerProblem::above, 0},
      // 2^64 and 2^64 + 1: wrapped in 64 bits they would be 0 and 1.
      {"18446744073709551616", 0, kSeed, IntegerProblem::above, 0},
      {"18446744073709551617", 0, kSeed, IntegerProblem::above, 0},
      {"-1", 0, kSeed, IntegerProblem::below, 0},
      {"-18446744073709551616", 0, kSeed, IntegerProblem::below, 0},
      {"0", 1, 65535, IntegerProblem::below, 0},
      {"65536", 1, 65535, IntegerProblem::above, 0},
      {"-2147483648", INT_MIN, INT_MAX, IntegerProblem::none, INT_MIN},
      {"-21474836480", INT_MIN, INT_MAX, IntegerProblem::below, 0},
      {"2147483647", INT_MIN, INT_MAX, IntegerProblem::none, INT_MAX},
      {"", 0, kSeed, IntegerProblem::notAnInteger, 0},
      {"+", 0, kSeed, IntegerProblem::notAnInteger, 0},
      {"+-5", 0, kSeed, IntegerProblem::notAnInteger, 0},
      {"5 ", 0, kSeed, IntegerProblem::notAnInteger, 0},
      {" 5", 0, kSeed, IntegerProblem::notAnInteger, 0},
      {"0x5", 0, kSeed, IntegerProblem::notAnInteger, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const IntegerParse parse = parseInteger(c.token, c.least, c.most);
    EXPECT_EQ(c.problem, parse.problem);
    if (c.problem == IntegerProblem::none) {
      EXPECT_EQ(c.value, parse.value);
    }
  }
}

TEST(QuotingTest, ShowsTextWithoutLettingItActOnTheTerminal) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t most;
    std::string shown;
  };
  const Case cases[] = {
      {"plain", "x3", kWholeText, "x3"},
      {"controls", std::string("a\x1b[31m\n\t\r\0b", 11), kWholeText,
       R"(a\x1b[31m\x0a\x09\x0d\x00b)"},
      {"DEL", "\x7f", kWholeText, "\\x7f"},
      {"a C1 control byte alone (not UTF-8)",
       "\x9b"
       "2J",
       kWholeText, "\\x9b2J"},
      {"a C1 control as UTF-8 (U+009B)", "\xc2\x9b", kWholeText, "\\xc2\\x9b"},
      {"U+00A0 is no control", "\xc2\xa0", kWholeText, "\xc2\xa0"},
      {"UTF-8 kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", kWholeText,
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"a lead byte without its continuation", "\xc3(", kWholeText, "\\xc3("},
      {"a character cut short at the end", "ab\xe2\x82", kWholeText, "ab\\xe2\\x82"},
      {"overlong", "\xc0\xaf\xe0\x80\xaf", kWholeText, R"(\xc0\xaf\xe0\x80\xaf)"},
      {"a surrogate", "\xed\xa0\x80", kWholeText, R"(\xed\xa0\x80)"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", kWholeText, R"(\xf4\x90\x80\x80)"},
      {"U+10FFFF", "\xf4\x8f\xbf\xbf", kWholeText, "\xf4\x8f\xbf\xbf"},
      {"bytes no character starts with", "\xf8\xff", kWholeText, "\\xf8\\xff"},
      {"a backslash, doubled", "\\x1b", kWholeText, R"(\\x1b)"},
      {"a backslash before an escape", "\\\x1b", kWholeText, R"(\\\x1b)"},
      {"bidirectional overrides (U+202E, U+202A)",
       "a\xe2\x80\xae"
       "b\xe2\x80\xaa",
       kWholeText, R"(a\xe2\x80\xaeb\xe2\x80\xaa)"},
      {"bidirectional isolates (U+2066, U+2069)", "\xe2\x81\xa6x\xe2\x81\xa9", kWholeText,
       R"(\xe2\x81\xa6x\xe2\x81\xa9)"},
      {"bidirectional marks (U+200F, U+061C)", "\xe2\x80\x8f\xd8\x9c", kWholeText,
       R"(\xe2\x80\x8f\xd8\x9c)"},
      // What a reader cannot see would make a token look like another.
      {"a byte-order mark (U+FEFF)",
       "\xef\xbb\xbf"
       "5",
       kWholeText, R"(\xef\xbb\xbf5)"},
      {"a zero width space and a soft hyphen (U+200B, U+00AD)",
       "1\xe2\x80\x8b"
       "2\xc2\xad",
       kWholeText, R"(1\xe2\x80\x8b2\xc2\xad)"},
      {"the line and paragraph separators (U+2028, U+2029)", "\xe2\x80\xa8\xe2\x80\xa9", kWholeText,
       R"(\xe2\x80\xa8\xe2\x80\xa9)"},
      {"tag characters (U+E0000, U+E0041, U+E007F)",
       "\xf3\xa0\x80\x80\xf3\xa0\x81\x81\xf3\xa0\x81\xbf", kWholeText,
       R"(\xf3\xa0\x80\x80\xf3\xa0\x81\x81\xf3\xa0\x81\xbf)"},
      {"other format characters (U+2060, U+0600, U+1D173, U+FFF9)",
       "\xe2\x81\xa0\xd8\x80\xf0\x9d\x85\xb3\xef\xbf\xb9", kWholeText,
       R"(\xe2\x81\xa0\xd8\x80\xf0\x9d\x85\xb3\xef\xbf\xb9)"},
      {"a variation selector and a Hangul filler (U+FE0F, U+3164)", "\xef\xb8\x8f\xe3\x85\xa4",
       kWholeText, R"(\xef\xb8\x8f\xe3\x85\xa4)"},
      {"next to them, kept (U+00AC, U+2027, U+202F, U+2070, U+FEFC, U+E1000)",
       "\xc2\xac\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xb0\xef\xbb\xbc\xf3\xa1\x80\x80", kWholeText,
       "\xc2\xac\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xb0\xef\xbb\xbc\xf3\xa1\x80\x80"},
      {"a bidirectional control is one character", "\xe2\x80\xae\xe2\x80\xaex", 2,
       R"(\xe2\x80\xae\xe2\x80\xae...)"},
      {"a backslash is one character", R"(\\\)", 2, R"(\\\\...)"},
      {"cut after 3 characters", "abcd", 3, "abc..."},
      {"exactly 3", "abc", 3, "abc"},
      {"cut after a whole character", "\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9..."},
      {"an escaped byte is one character", std::string(4, '\0'), 2, "\\x00\\x00..."},
      {"a C1 control is one character", "\xc2\x9b\xc2\x9bx", 2, R"(\xc2\x9b\xc2\x9b...)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.shown, shownText(c.text, c.most));
    EXPECT_EQ("'" + c.shown + "'", inQuotes(c.text, c.most));
  }
  EXPECT_EQ("ab...", shownText("ab", kWholeText, true));
  // A token shows 32 of its characters, whole ones, however many bytes each takes.
  const auto repeated = [](const std::string& character, std::size_t times) {
    std::string text;
    for (std::size_t k = 0; k < times; ++k) {
      text += character;
    }
    return text;
  };
  for (const std::string character : {"\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xc2\x85"}) {
    const std::string token = repeated(character, 40);
    const std::string shown =
        character.size() == 2 ? repeated("\\xc2\\x85", 32) : repeated(character, 32);
    EXPECT_EQ(shown + "...", shownToken(token));
  }
}

TEST(GeneratorTest, GivesEachShape) {
  const std::vector<int> descending = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  std::vector<int> ascending = descending;
  std::reverse(ascending.begin(), ascending.end());
  EXPECT_EQ(descending, generateValues(12, Shape::descending, 7));
  EXPECT_EQ(ascending, generateValues(12, Shape::ascending, 7));
  EXPECT_EQ(std::vector<int>(12, 1), generateValues(12, Shape::equal, 7));
  EXPECT_TRUE(generateValues(0, Shape::random, 7).empty());
  for (const std::uint32_t seed : {0U, 1U, 4294967295U}) {
    for (const int N : {1, 2, 12, 1000}) {
      const std::vector<int> random = generateValues(N, Shape::random, seed);
      const std::vector<int> few = generateValues(N, Shape::few, seed);
      ASSERT_EQ(static_cast<std::size_t>(N), random.size());
      ASSERT_EQ(static_cast<std::size_t>(N), few.size());
      EXPECT_TRUE(
          std::all_of(random.begin(), random.end(), [N](int v) { return v >= 1 && v <= N; }));
      EXPECT_TRUE(std::all_of(few.begin(), few.end(), [](int v) { return v >= 1 && v <= 4; }));
    }
  }
  // Every value of the range turns up, about equally often.
  const std::vector<int> few = generateValues(1000, Shape::few, 3);
  for (int value = 1; value <= 4; ++value) {
    EXPECT_GT(std::count(few.begin(), few.end(), value), 200) << value;
  }
  std::mt19937 generator(3);
  std::vector<int> seen(7);
  for (int k = 0; k < 7000; ++k) {
    ++seen.at(uniformBelow(generator, 7));
  }
  for (const int times : seen) {
    EXPECT_GT(times, 900);
  }
}

TEST(GeneratorTest, SameSeedGivesTheSameValuesEverywhere) {
  EXPECT_EQ(generateValues(50, Shape::random, 42), generateValues(50, Shape::random, 42));
  EXPECT_NE(generateValues(50, Shape::random, 42), generateValues(50, Shape::random, 43));
  // Worked by hand from the first outputs of std::mt19937 seeded 5489, which
  // the standard's algorithm fixes (3499211612, 581869302, 3890346734,
  // 3586334585, 545404204, 4161255391, 3922919429, 949333985, 2715962298,
  // 1323567403, 418932835, 2350294565): 1 + an output's remainder by N, none
  // of them in the last, incomplete run of N below 2^32. Below 10 that is
  // 1 + the last digit, below 4 one plus the last two digits' remainder by 4.
  EXPECT_EQ((std::vector<int>{3, 3, 5, 6, 5, 2, 10, 6, 9, 4}),
            generateValues(10, Shape::random, 5489));
  EXPECT_EQ((std::vector<int>{1, 3, 3, 2, 1, 4, 2, 2, 3, 4, 4, 2}),
            generateValues(12, Shape::few, 5489));
  // The standard's own check: the 10000th output is 4123659995, and below
  // 10000 none of the first 10000 is drawn again (2^32 % 10000 = 7296 are).
  EXPECT_EQ(9996, generateValues(10000, Shape::random, 5489).back());
}

TEST(GeneratorTest, RejectsTheOutputsThatWouldBiasTheRange) {
  // The standard fixes the first outputs of a default-seeded std::mt19937.
  std::mt19937 generator;
  EXPECT_EQ(3499211612U, generator());
  EXPECT_EQ(581869302U, generator());
  // Below 10 the first output is taken: 3499211612 % 10.
  generator.seed(std::mt19937::default_seed);
  EXPECT_EQ(2U, uniformBelow(generator, 10));
  // Below 2^31 + 1, 2^32 holds one whole run of the range, so 3499211612 is
  // rejected and the second output taken.
  generator.seed(std::mt19937::default_seed);
  EXPECT_EQ(581869302U, uniformBelow(generator, 2147483649U));
  EXPECT_EQ(0U, uniformBelow(generator, 1));
}

TEST(GeneratorTest, NamesItsShapes) {
  for (const char* name : {"random", "descending", "ascending", "equal", "few"}) {
    Shape shape = Shape::equal;
    ASSERT_TRUE(parseShape(name, shape)) << name;
    EXPECT_EQ(std::string(name), shapeName(shape));
  }
  Shape shape = Shape::random;
  EXPECT_FALSE(parseShape("Random", shape));
  EXPECT_FALSE(parseShape("", shape));
  EXPECT_EQ("random, descending, ascending, equal, few", shapeNames());
}

TEST(InputFiguresTest, CountsInversionsAsEveryPairDoes) {
  std::mt19937 generator(11);
  for (int N = 0; N <= 64; ++N) {
    for (const int range : {2, 5, 1000}) {
      std::vector<int> values(static_cast<std::size_t>(N));
      std::generate(values.begin(), values.end(), [&] {
        return static_cast<int>(generator() % static_cast<unsigned>(range)) - range / 2;
      });
      for (const SortOrder order : kSortOrders) {
        ASSERT_EQ(slowInversions(values, order), countInversions(values, order))
            << N << " of range " << range << ", " << orderName(order);
      }
    }
  }
  std::vector<int> ascending(65535);
  std::iota(ascending.begin(), ascending.end(), 1);
  EXPECT_EQ(2147385345LL, countInversions(ascending, SortOrder::largestFirst));
  EXPECT_EQ(0, countInversions(ascending, SortOrder::smallestFirst));
  // The worked example: 33 pairs with the later value greater, 30 with it
  // smaller, and 3 of equal values, of its 66.
  const std::vector<int> worked = {7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8};
  EXPECT_EQ(33, countInversions(worked, SortOrder::largestFirst));
  EXPECT_EQ(30, countInversions(worked, SortOrder::smallestFirst));
  EXPECT_EQ("Inversions (pairs i < j with a[i] < a[j])",
            std::string(inversionsLabel(SortOrder::largestFirst)));
  EXPECT_EQ("Inversions (pairs i < j with a[i] > a[j])",
            std::string(inversionsLabel(SortOrder::smallestFirst)));
}

TEST(InputFiguresTest, BoundsAreTheCostsOfTheBestAndWorstInput) {
  for (int N = 1; N <= 40; ++N) {
    std::vector<int> descending(static_cast<std::size_t>(N));
    std::iota(descending.rbegin(), descending.rend(), 1);
    const std::vector<int> ascending(descending.rbegin(), descending.rend());
    const CostBounds bounds = costBounds(N);
    EXPECT_EQ(expectedCounts(descending), (Counts{bounds.fewestCompares, bounds.fewestWrites}))
        << N;
    EXPECT_EQ(expectedCounts(ascending), (Counts{bounds.mostCompares, bounds.mostWrites})) << N;
    // Smallest first, the same figures, for the mirrored inputs.
    EXPECT_EQ(expectedCounts(ascending, SortOrder::smallestFirst),
              (Counts{bounds.fewestCompares, bounds.fewestWrites}))
        << N;
    EXPECT_EQ(expectedCounts(descending, SortOrder::smallestFirst),
              (Counts{bounds.mostCompares, bounds.mostWrites}))
        << N;
  }
  const CostBounds largest = costBounds(65535);
  EXPECT_EQ(65534, largest.fewestCompares);
  EXPECT_EQ(2147385345LL, largest.mostCompares);
  EXPECT_EQ(2147450879LL, largest.mostWrites);
}

TEST(PassRecorderTest, RecordsWhatEveryPassDid) {
  std::vector<std::vector<int>> inputs = {
      {7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8},       {}, {4}, {1, 2}, {2, 1}, {5, 5, 5, 5},
      {-3, 0, -3, 7, 0, -2147483647 - 1, 2147483647}};
  std::mt19937 generator(5);
  for (int k = 0; k < 20; ++k) {
    std::vector<int> few(1 + generator() % 64);
    std::generate(few.begin(), few.end(), [&] { return static_cast<int>(generator() % 4); });
    inputs.push_back(few);
  }
  for (const SortOrder order : kSortOrders) {
    for (const std::vector<int>& input : inputs) {
      SCOPED_TRACE(testing::PrintToString(input) + " " + orderName(order));
      std::vector<int> a = input;
      PassRecorder record(order);
      sortInOrder(order, a.data(), static_cast<int>(a.size()), record);
      EXPECT_EQ("", record.problem());
      const std::vector<std::vector<int>> arrays = arraysAfterPasses(input, order);
      ASSERT_EQ(arrays.size(), record.passes().size());
      for (std::size_t i = 1; i < input.size(); ++i) {
        const PassRecord& pass = record.passes()[i - 1];
        EXPECT_EQ(static_cast<int>(i), pass.pass);
        EXPECT_EQ(input[i], pass.held) << "pass " << i;
        // The held value goes down after every earlier value at least as
        // large (largest first) or at most as large (smallest first).
        const auto landed = std::count_if(
            input.begin(), input.begin() + static_cast<std::ptrdiff_t>(i), [&](int v) {
              return order == SortOrder::largestFirst ? v >= input[i] : v <= input[i];
            });
        EXPECT_EQ(landed, pass.down) << "pass " << i;
        EXPECT_EQ(passCounts(input, i, order), (Counts{pass.compares, pass.writes}))
            << "pass " << i;
      }
    }
  }
}

// Tells `record` of pass 1 of {3, 2, 1} (holding 3, which passes 2) the
// steps given, as a faulty sort might: one by one, or counted by the observer
// and handed over at the pass's end, as the page's module does.
void tellFirstPass(PassRecorder& record, int comparesTold, int shiftsTold, bool placementTold,
                   bool handedOver) {
  const int a[] = {3, 2, 1};
  PassSteps steps;
  record.passBegins(1, 3);
  compare(3, 2);
  swapCount += 2;
  for (int k = 0; k < comparesTold; ++k) {
    handedOver ? steps.compared(1, record.movesOn()) : record.compared(0, 2, 1);
  }
  for (int k = 0; k < shiftsTold; ++k) {
    handedOver ? steps.shifted() : record.shifted(0);
  }
  if (placementTold) {
    handedOver ? steps.placed(0) : record.placed(0);
  }
  handedOver ? record.passEnds(a, 3, 1, steps) : record.passEnds(a, 3, 1);
}

// The recorder told of steps that do not add up to what was counted, as a
// faulty sort would tell it: it names the first pass that does not, whether
// told the steps one by one or handed them at the pass's end.
TEST(PassRecorderTest, NamesThePassWhoseStepsDoNotAddUp) {
  struct Case {
    const char* what;
    int comparesTold;
    int shiftsTold;
    bool placementTold;
  };
  // Pass 1 of each case counts 1 compare and 2 writes: one shift and a placement.
  const Case cases[] = {
      {"a shift not told", 1, 0, true},
      {"a compare not told", 0, 1, true},
      {"a placement not told", 1, 1, false},
      {"a compare too many", 2, 1, true},
  };
  for (const bool handedOver : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (handedOver ? ", handed over" : ", told"));
      PassRecorder record(SortOrder::largestFirst);
      tellFirstPass(record, c.comparesTold, c.shiftsTold, c.placementTold, handedOver);
      EXPECT_EQ("pass 1 reported " + std::to_string(c.comparesTold) + " compares and " +
                    std::to_string(c.shiftsTold + (c.placementTold ? 1 : 0)) +
                    " writes but counted 1 and 2",
                record.problem());
    }
  }
}

// A pass as a faulty sort might tell it, with the counters moved as it would
// move them: a compare lost, then `won` compares won, each with its shift,
// and the placement; `a` is the array as the pass leaves it.
void tellPass(PassRecorder& record, const std::vector<int>& a, int i, int key, int lost, int won,
              int wonResult) {
  record.passBegins(i, key);
  for (int k = 0; k < lost; ++k) {
    record.compared(i - 1, a[static_cast<std::size_t>(i) - 1], -wonResult);
  }
  for (int k = 0; k < won; ++k) {
    record.compared(i - 1 - k, a[static_cast<std::size_t>(i - k)], wonResult);
    record.shifted(i - 1 - k);
  }
  if (won > 0) {
    record.placed(i - won);
  }
  compareCount += lost + won;
  swapCount += won > 0 ? won + 1 : 0;
  record.passEnds(a.data(), static_cast<int>(a.size()), i);
}

// A compare won after the one that stopped the held value: every count still
// adds up (one lost and one won are the two compares a pass that moved one
// place makes), so only the order of the compares tells the fault, in
// either order.
TEST(PassRecorderTest, RefusesACompareWonAfterOneLost) {
  for (const SortOrder order : kSortOrders) {
    SCOPED_TRACE(orderName(order));
    const int won = order == SortOrder::largestFirst ? 1 : -1;
    // Pass 2 holds 4, which went down at 1 (after 5, before 3 largest first).
    const std::vector<int> a = {5, 4, 3};
    PassRecorder record(order);
    tellPass(record, a, 2, 4, 1, 1, won);
    EXPECT_EQ("pass 2 did not stop once, at its last compare, short of the front",
              record.problem());
    ASSERT_EQ(1U, record.passes().size());
    EXPECT_EQ(-won, record.passes()[0].stop);
  }
  // The same compares in the order the sort makes them are what a pass does.
  PassRecorder record(SortOrder::largestFirst);
  record.passBegins(2, 4);
  record.compared(1, 3, 1);
  record.shifted(1);
  record.compared(0, 5, -1);
  compareCount += 2;
  swapCount += 2;
  record.placed(1);
  const std::vector<int> a = {5, 4, 3};
  record.passEnds(a.data(), 3, 2);
  EXPECT_EQ("", record.problem());
}

// Several passes that do not add up: the problem named is the first's.
TEST(PassRecorderTest, NamesTheFirstPassThatDoesNotAddUpNotTheLast) {
  PassRecorder record(SortOrder::largestFirst);
  // Pass 1 holds 2, passes 1 to the front, but a shift goes untold.
  record.passBegins(1, 2);
  record.compared(0, 1, 1);
  compareCount += 1;
  swapCount += 2;
  record.placed(0);
  const std::vector<int> a = {2, 1, 3};
  record.passEnds(a.data(), 3, 1);
  // Pass 2 holds 3, is told to win after losing.
  const std::vector<int> after = {3, 2, 1};
  tellPass(record, after, 2, 3, 1, 1, 1);
  EXPECT_EQ("pass 1 reported 1 compares and 1 writes but counted 1 and 2", record.problem());
  EXPECT_EQ(2U, record.passes().size());
}

// A recorder keeps the order it was made for: told the steps of a sort in
// the other order, it finds that they do not add up.
TEST(PassRecorderTest, ARecorderOfTheOtherOrderFindsTheStepsWrong) {
  for (const SortOrder order : kSortOrders) {
    SCOPED_TRACE(orderName(order));
    std::vector<int> a = {2, 1, 3};
    PassRecorder record(otherOrder(order));
    sortInOrder(order, a.data(), 3, record);
    EXPECT_NE("", record.problem());
  }
}

TEST(OrderCheckTest, SaysSoOnlyWhenTheArrayIsOutOfItsOrder) {
  struct Case {
    std::vector<int> sorted;
    SortOrder order;
    const char* said;
  };
  const char* const notDescending =
      "\n ***** ERROR: it looks like that array is not in descending order!\n";
  const char* const notAscending =
      "\n ***** ERROR: it looks like that array is not in ascending order!\n";
  const Case cases[] = {
      {{3, 3, 2, 1}, SortOrder::largestFirst, ""},
      {{1, 2, 2, 3}, SortOrder::smallestFirst, ""},
      {{1, 2, 2, 3}, SortOrder::largestFirst, notDescending},
      {{3, 3, 2, 1}, SortOrder::smallestFirst, notAscending},
      {{1, 3, 2}, SortOrder::smallestFirst, notAscending},
      {{2, 1, 3}, SortOrder::largestFirst, notDescending},
      {{5}, SortOrder::smallestFirst, ""},
      {{}, SortOrder::smallestFirst, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sorted) + " " + orderName(c.order));
    const StdoutCapture out;
    printOrderCheck(c.sorted, c.order);
    EXPECT_EQ(c.said, out.text());
  }
}

// Worked by hand; the shuffle from std::mt19937's outputs for its default
// seed, 5489: 3499211612, 581869302, 3890346734, 3586334585, each taken
// modulo 5, 4, 3, 2 (none of them is drawn again).
TEST(ArrangementTest, ArrangesTheValuesAsAsked) {
  const std::vector<int> values = {5, 3, 9, 1, 7};
  const std::vector<int> largestFirst = {9, 7, 5, 3, 1};
  const std::vector<int> smallestFirst = {1, 3, 5, 7, 9};
  EXPECT_EQ(largestFirst, arrangedValues(Arrangement::inOrder, values, largestFirst, 0));
  EXPECT_EQ(smallestFirst, arrangedValues(Arrangement::reversed, values, largestFirst, 0));
  EXPECT_EQ(smallestFirst, arrangedValues(Arrangement::inOrder, values, smallestFirst, 0));
  EXPECT_EQ(std::vector<int>(5, 5), arrangedValues(Arrangement::equal, values, largestFirst, 0));
  // 2, 2, 2, 1: a[4] with a[2], then a[3] with a[2]; the last two stay.
  EXPECT_EQ((std::vector<int>{5, 3, 1, 7, 9}),
            arrangedValues(Arrangement::shuffled, values, largestFirst, 5489));
  // Three values: 3499211612 % 3 = 2 leaves a[2]; 581869302 % 2 = 0 swaps
  // a[1] with a[0], the last swap the shuffle makes.
  std::vector<int> three = {10, 20, 30};
  shuffleValues(three, 5489);
  EXPECT_EQ((std::vector<int>{20, 10, 30}), three);
  EXPECT_EQ(std::vector<int>{}, arrangedValues(Arrangement::equal, {}, {}, 0));
}

}  // namespace
