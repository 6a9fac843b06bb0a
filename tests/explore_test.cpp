// insertion-sort-explore as a user meets it: the built program run in a
// child process with chosen arguments and standard input, its whole
// transcript, its error lines and its picture read back and checked against
// models built from the input alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "count_oracle.h"
#include "observed_sort.h"
#include "program_run.h"
#include "svg_reading.h"
#include "terminal_run.h"
#include "test_support.h"
#include "transcript_text.h"

namespace {

constexpr const char* kExplore = EXPLORE_PATH;
constexpr const char* kPractice = PRACTICE_PATH;
constexpr const char* kHint = "Try 'insertion-sort-explore --help' for more information.\n";

const std::vector<int> kWorkedExample = {7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8};

ProgramRun explore(const std::vector<std::string>& args, const std::string& input = "") {
  Launch launch;
  launch.args = args;
  launch.input = input;
  return run(kExplore, launch);
}

ProgramRun explore(const Launch& launch) { return run(kExplore, launch); }

// Runs a tool the build found, such as xmllint.
ProgramRun tool(const std::string& path, const std::vector<std::string>& args) {
  Launch launch;
  launch.args = args;
  return run(path, launch);
}

// The whole transcript for the values, built from the values alone.
std::string expectedTranscript(const std::vector<int>& values, bool trace,
                               const std::string& generatedBy = "",
                               SortOrder order = SortOrder::largestFirst) {
  const bool largestFirst = order == SortOrder::largestFirst;
  std::vector<int> sorted = values;
  stableSortInOrder(sorted.begin(), sorted.end(), order);
  const auto n = static_cast<long long>(values.size());
  const Counts counts = expectedCounts(values, order);
  std::ostringstream text;
  text << "Insertion Sort - " << (largestFirst ? "Descending" : "Ascending") << " (Explore) \n";
  if (!generatedBy.empty()) {
    text << "Values: " << generatedBy << "\n";
  }
  text << "\nOur original list of numbers (unsorted):\n" << listing(values);
  if (trace) {
    const std::vector<std::vector<int>> arrays = arraysAfterPasses(values, order);
    for (std::size_t i = 1; i <= arrays.size(); ++i) {
      // The explorer's own heading: pass i leaves i + 1 values sorted.
      text << "\nafter pass " << i << ": " << i + 1 << " values sorted at left\n"
           << listing(arrays[i - 1]);
    }
  }
  const double logN = std::log2(static_cast<double>(n));
  text << "\nOur Insertion Sorted numbers:\n"
       << listing(sorted) << "\nResults:\n"
       << "Number of elements (N) = " << n << "\n"
       << "Log(N) = " << logN << "\n"
       << "NLog(N) = " << static_cast<double>(n) * logN << "\n"
       << "N^2 = " << n * n << "\n"
       << "(N-1)^2 = " << (n - 1) * (n - 1) << "\n"
       << "N(N-1)/2 = " << n * (n - 1) / 2 << "\n"
       << "Number of compares = " << counts.compares << "\n"
       << "Number of swaps = " << counts.writes << "\n"
       << "Inversions (pairs i < j with a[i] " << (largestFirst ? '<' : '>')
       << " a[j]) = " << slowInversions(values, order) << "\n"
       << "Fewest compares for N values = " << n - 1 << "\n"
       << "Most compares for N values = " << n * (n - 1) / 2 << "\n"
       << "Fewest swaps for N values = 0\n"
       << "Most swaps for N values = " << n * (n - 1) / 2 + n - 1 << "\n";
  return text.str();
}

std::string repeated(const std::string& token, std::size_t times) {
  std::string text;
  for (std::size_t k = 0; k < times; ++k) {
    text += token;
  }
  return text;
}

// `args` followed by each value as an operand of its own.
std::vector<std::string> withOperands(std::vector<std::string> args,
                                      const std::vector<int>& values) {
  std::transform(values.begin(), values.end(), std::back_inserter(args),
                 [](int value) { return std::to_string(value); });
  return args;
}

std::vector<int> sampleValues(int N) {
  std::vector<int> values(static_cast<std::size_t>(N));
  for (int k = 0; k < N; ++k) {
    values[static_cast<std::size_t>(k)] = (k * 7) % 13 - 4;
  }
  return values;
}

std::string asText(const std::vector<int>& values) {
  std::string text;
  for (const int value : values) {
    text += std::to_string(value) + " ";
  }
  return text;
}

TEST(ExploreTest, BadInputGivesTheErrorLineAndNothingElse) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string error;  // the first line on standard error, without the program's name
  };
  const std::string outsideInt = " is outside int (-2147483648 to 2147483647)";
  const Case cases[] = {
      {{"x3"}, "", "'x3' (value 1) is not an integer"},
      {{"5", "3", "x3", "7"}, "", "'x3' (value 3) is not an integer"},
      {{}, "5 3 x3\n7\n", "'x3' (value 3) is not an integer"},
      {{"-3x"}, "", "'-3x' (value 1) is not an integer"},
      {{"--", "--"}, "", "'--' (value 1) is not an integer"},
      // What cannot be seen is shown escaped; a byte-order mark is read past
      // only at the start of the input.
      {{},
       "\xef\xbb\xbf"
       "5 3 x\n",
       "'x' (value 3) is not an integer"},
      {{},
       "5 \xef\xbb\xbf"
       "3\n",
       R"('\xef\xbb\xbf3' (value 2) is not an integer)"},
      {{"5",
        "\xe2\x80\x8b"
        "3"},
       "",
       R"('\xe2\x80\x8b3' (value 2) is not an integer)"},
      {{"--size",
        "\xc2\xad"
        "5"},
       "",
       R"('\xc2\xad5' (--size) is not an integer)"},
      {{"2147483648"}, "", "'2147483648' (value 1)" + outsideInt},
      {{}, "1, -2147483649, ", "'-2147483649' (value 2)" + outsideInt},
      // Its digits run past 2^31: read digit by digit into an int, it would be INT_MIN.
      {{"-21474836480"}, "", "'-21474836480' (value 1)" + outsideInt},
      {{"--", "3", "-21474836480"}, "", "'-21474836480' (value 2)" + outsideInt},
      {{},
       "",
       "no values to sort: give them as operands or on standard input, or generate "
       "them with --size"},
      {{},
       " ,\n, ",
       "no values to sort: give them as operands or on standard input, or generate "
       "them with --size"},
      {{""},
       "5",
       "no values to sort: give them as operands or on standard input, or generate "
       "them with --size"},
      {{"--size", "5", "3", "4"}, "", "'3' (value 1) cannot be given together with --size"},
      {{"--frobnicate", "3"}, "", "'--frobnicate' is not an option"},
      {{"3", "-x"}, "", "'-x' is not an option"},
      {{"--size", "12", "--shape", "circle"},
       "",
       "'circle' (--shape) is not a shape; the shapes are random, descending, ascending, equal, "
       "few"},
      // Each names every option it goes with.
      {{"--shape", "few"}, "", "--shape needs --size or --sweep: it describes generated values"},
      {{"--seed", "3", "5"},
       "",
       "--seed needs --size, --sweep or --versus shuffled: it seeds generated values or a "
       "shuffle"},
      {{"--size", "0"}, "", "'0' (--size) is below 1"},
      {{"--size", "-5"}, "", "'-5' (--size) is below 1"},
      {{"--size", "ten"}, "", "'ten' (--size) is not an integer"},
      {{"--size", "65536"},
       "",
       "'65536' (--size) is more than 65535, the most values the counts hold exactly"},
      {{"--size", "99999999999"},
       "",
       "'99999999999' (--size) is more than 65535, the most values the counts hold exactly"},
      {{"--size", "-21474836480"}, "", "'-21474836480' (--size) is below 1"},
      {{"--size", "-0"}, "", "'-0' (--size) is below 1"},
      {{"--size", "5x"}, "", "'5x' (--size) is not an integer"},
      {{"--size", ""}, "", "'' (--size) is not an integer"},
      {{},
       repeated("1 ", 65536),
       "'1' (value 65536) is one too many: the counts are exact for at most 65535 values"},
      {{"--size", "3", "--seed", "-1"}, "", "'-1' (--seed) is outside 0 to 4294967295"},
      {{"--size", "3", "--seed", "x"}, "", "'x' (--seed) is not an integer"},
      {{"--size", "3", "--seed", "1e3"}, "", "'1e3' (--seed) is not an integer"},
      // 2^32 and 2^64 (+1), which a seed kept in 32 or 64 bits would wrap to 0 (or 1).
      {{"--size", "3", "--seed", "4294967296"},
       "",
       "'4294967296' (--seed) is outside 0 to 4294967295"},
      {{"--size", "3", "--seed", "18446744073709551616"},
       "",
       "'18446744073709551616' (--seed) is outside 0 to 4294967295"},
      {{"--size", "3", "--seed", "18446744073709551617"},
       "",
       "'18446744073709551617' (--seed) is outside 0 to 4294967295"},
      {{"--size", "3", "--seed", "+99999999999999999999999999999999999"},
       "",
       "'+9999999999999999999999999999999...' (--seed) is outside 0 to 4294967295"},
      // Listed under --shape, but a sweep's alone.
      {{"--size", "5", "--shape", "all"},
       "",
       "--shape all needs --sweep; with --size the shapes are random, descending, ascending, "
       "equal, few"},
      {{"--svg", "p.svg", "--size", "65"}, "", "'p.svg' (--svg) shows at most 64 values, not 65"},
      {{"--svg", "p.svg"},
       repeated("4, ", 100),
       "'p.svg' (--svg) shows at most 64 values, not 100"},
      {{"--steps", "--size", "1001"}, "", "--steps shows at most 1000 values, not 1001"},
      {{"--handout", "h.html", "--size", "1001"},
       "",
       "'h.html' (--handout) shows at most 1000 values, not 1001"},
      {{"--trace"}, repeated("1 ", 1001), "--trace shows at most 1000 values, not 1001"},
      {{"--trace", "--size", "65535", "--shape", "ascending"},
       "",
       "--trace shows at most 1000 values, not 65535"},
      // What a message names is shown, never let act on the terminal.
      {{std::string("\x9b") + "1m"}, "", "'\\x9b1m' (value 1) is not an integer"},
      {{"--size", "3", "--shape", "\x1b[2J"},
       "",
       "'\\x1b[2J' (--shape) is not a shape; the shapes are random, descending, ascending, "
       "equal, few"},
      {{"--\x1b]0;x\a"}, "", "'--\\x1b]0;x\\x07' is not an option"},
      {{"--svg", "a\x1b[31m\n.svg"},
       repeated("1 ", 65),
       "'a\\x1b[31m\\x0a.svg' (--svg) shows at most 64 values, not 65"},
      // Cut after 32 characters, not in the middle of one: each \u00e9 is two bytes.
      {{repeated("\u00e9", 40)},
       "",
       "'" + repeated("\u00e9", 32) + "...' (value 1) is not an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " with input " + c.input.substr(0, 40));
    const ProgramRun result = explore(c.args, c.input);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ("insertion-sort-explore: " + c.error + "\n" + kHint, result.err);
    EXPECT_EQ("", result.out);
  }
}

TEST(ExploreTest, OutputsThatCollideAreRefusedBeforeAnythingIsWritten) {
  TempFolder folder;
  writeFile(folder.file("page.html"), "an earlier page");
  std::filesystem::create_symlink("page.html", folder.file("link.svg"));
  writeFile(folder.file("first.out"), "a file with two names");
  std::filesystem::create_hard_link(folder.file("first.out"), folder.file("second.out"));
  const auto before = folder.contents();
  const std::string same = folder.file("same.out");
  const std::string a = folder.file("a.svg");
  const std::string b = folder.file("b.svg");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--svg", same, "--html", same, "3", "1"},
       "--svg '" + same + "' and --html '" + same + "' lead to one file"},
      {{"--html", same, "--svg", folder.path() + "/./same.out", "3", "1"},
       "--svg '" + folder.path() + "/./same.out' and --html '" + same + "' lead to one file"},
      {{"--svg", folder.file("link.svg"), "--html", folder.file("page.html"), "3", "1"},
       "--svg '" + folder.file("link.svg") + "' and --html '" + folder.file("page.html") +
           "' lead to one file"},
      {{"--svg", folder.file("first.out"), "--html", folder.file("second.out"), "3", "1"},
       "--svg '" + folder.file("first.out") + "' and --html '" + folder.file("second.out") +
           "' lead to one file"},
      {{"--svg", a, "--svg", b, "3", "1"},
       "--svg '" + a + "' and --svg '" + b + "': --svg can be given once"},
      {{"--html", a, "--html=" + a, "3", "1"},
       "--html '" + a + "' and --html '" + a + "': --html can be given once"},
      // Standard output goes to a file, which the picture would replace.
      {{"--svg", "/proc/self/fd/1", "3", "1"},
       "--svg '/proc/self/fd/1' leads to the file standard output goes to"},
      {{"--html", "-", "--svg", "-", "3", "1"},
       "--svg - and --html - cannot both have standard output"},
      {{"--handout", same, "--html", same, "3", "1"},
       "--html '" + same + "' and --handout '" + same + "' lead to one file"},
      {{"--handout", "-", "--html=-", "3", "1"},
       "--html - and --handout - cannot both have standard output"},
      {{"--handout", a, "--handout", b, "3", "1"},
       "--handout '" + a + "' and --handout '" + b + "': --handout can be given once"},
      {{"--sweep", "8..16", "--svg", a, "--svg", b},
       "--svg '" + a + "' and --svg '" + b + "': --svg can be given once"},
      {{"--sweep", "8..16", "--csv", "--svg", "-"},
       "--csv and --svg - cannot both have standard output"},
      {{"--sweep", "8..16", "--svg=-", "--csv"},
       "--csv and --svg - cannot both have standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProgramRun result = explore(c.args);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ("insertion-sort-explore: " + c.error + "\n" + kHint, result.err);
    EXPECT_EQ("", result.out);
    EXPECT_EQ(before, folder.contents());
  }
}

// Every error CLI11 would report in its own words, said in the program's.
TEST(ExploreTest, CommandLineErrorsNameTheOption) {
  struct Case {
    const char* cli11Error;  // what CLI11 throws, or how it takes the arguments
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {"ArgumentMismatch (TypedAtLeast)", {"--size"}, "option '--size' needs a value"},
      {"ArgumentMismatch (TypedAtLeast)", {"3", "--shape"}, "option '--shape' needs a value"},
      {"ArgumentMismatch (TypedAtLeast)",
       {"--size", "3", "--seed"},
       "option '--seed' needs a value"},
      {"ArgumentMismatch (TypedAtLeast)", {"3", "--svg"}, "option '--svg' needs a value"},
      {"ArgumentMismatch (TypedAtLeast)", {"--size="}, "option '--size' needs a value"},
      {"ArgumentMismatch (FlagOverride)",
       {"--trace=0", "3", "1"},
       "option '--trace' takes no value"},
      {"ArgumentMismatch (FlagOverride)",
       {"--no-trace=yes", "3"},
       "option '--no-trace' takes no value"},
      {"taken as --trace", {"--trace=true", "3"}, "option '--trace' takes no value"},
      {"taken as --trace", {"--trace=", "3"}, "option '--trace' takes no value"},
      {"taken as --help", {"--help=3"}, "option '--help' takes no value"},
      {"ConversionError", {"--version=1"}, "option '--version' takes no value"},
      {"ArgumentMismatch (FlagOverride)", {"--steps=1", "3"}, "option '--steps' takes no value"},
      {"taken as -h -x", {"-hx"}, "'-hx' is not an option"},
      {"taken as -h", {"-h=1"}, "'-h=1' is not an option"},
      {"an extra", {"--frobnicate", "3"}, "'--frobnicate' is not an option"},
      {"an extra", {"--Size", "3"}, "'--Size' is not an option; did you mean --size?"},
      {"an extra", {"--si", "3"}, "'--si' is not an option; did you mean --size?"},
      {"an extra", {"3", "-x"}, "'-x' is not an option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cli11Error) + ": " + testing::PrintToString(c.args));
    const ProgramRun result = explore(c.args);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ("insertion-sort-explore: " + c.error + "\n" + kHint, result.err);
    EXPECT_EQ("", result.out);
  }
  // An option's value is taken as it is, even one that looks like an option.
  const ProgramRun valued = explore({"--size", "2", "--shape", "--trace=1"});
  EXPECT_EQ(2, valued.status);
  EXPECT_EQ(
      "insertion-sort-explore: '--trace=1' (--shape) is not a shape; the shapes are random, "
      "descending, ascending, equal, few\n" +
          std::string(kHint),
      valued.err);
}

// An option that is not one is told the option it most likely meant, worked
// out by hand from the program's own: the one long option the typed name
// begins, or else the one fewest edits away (a letter put in, left out or
// changed, or two neighbours swapped), at most one edit for every three
// letters typed.
TEST(ExploreTest, AMistypedOptionIsToldTheNearestOne) {
  struct Case {
    std::vector<std::string> args;
    std::string typed;  // the option the error names
    std::string meant;  // "" for none
  };
  const Case cases[] = {
      {{"--step", "3"}, "--step", "--steps"},  // the start of one
      {{"--sh", "3"}, "--sh", "--shape"},
      {{"3", "-v"}, "-v", ""},  // the start of two: --version and --versus
      {{"3", "--versi"}, "--versi", "--version"},
      {{"--s", "3"}, "--s", ""},                        // the start of six
      {{"--STEPS", "3"}, "--STEPS", "--steps"},         // in capitals
      {{"-size", "3"}, "-size", "--size"},              // with one dash
      {{"--sizee=5"}, "--sizee=5", "--size"},           // a letter too many, and a value
      {{"--no-trce", "3"}, "--no-trce", "--no-trace"},  // a letter left out
      {{"--tarce", "3"}, "--tarce", "--trace"},         // two letters swapped
      {{"--cvs", "3"}, "--cvs", "--csv"},
      {{"--vresoin"}, "--vresoin", "--version"},  // two edits in eight letters
      {{"--syh", "3"}, "--syh", ""},              // two edits from --svg in three letters
      {{"--seep", "3"}, "--seep", ""},            // one edit from both --seed and --sweep
      {{"--frobnicate", "3"}, "--frobnicate", ""},
      {{"3", "-x"}, "-x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProgramRun result = explore(c.args);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ("insertion-sort-explore: '" + c.typed + "' is not an option" +
                  (c.meant.empty() ? "" : "; did you mean " + c.meant + "?") + "\n" + kHint,
              result.err);
    EXPECT_EQ("", result.out);
  }
}

// An operand that is not an integer but names a file that can be read is
// told, on the hint line, how to read the file's values.
TEST(ExploreTest, AReadableFileGivenAsAnOperandGetsAHint) {
  TempFolder folder;
  namespace fs = std::filesystem;
  // Run as nobody, the program must reach the files to judge them.
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  const std::string notes = folder.file("notes.txt");
  const std::string locked = folder.file("locked.txt");
  writeFile(notes, "5 3 9\n");
  fs::permissions(notes, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
  writeFile(locked, "5 3 9\n");
  fs::permissions(locked, fs::perms::none);
  fs::create_directory(folder.file("sub"));
  const std::string hinted =
      "Try 'insertion-sort-explore --help' for more information; to read a file, use < FILE.";
  const std::string plain = "Try 'insertion-sort-explore --help' for more information.";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    bool unprivileged;
    std::string position;  // of the value the error names
    const std::string& hint;
  };
  const Case cases[] = {
      {{notes}, "", false, "1", hinted},
      {{"5", notes, "3"}, "", false, "2", hinted},
      {{folder.file("sub")}, "", false, "1", plain},          // a folder
      {{folder.file("missing.txt")}, "", false, "1", plain},  // nothing
      {{locked}, "", true, "1", plain},                       // a file that cannot be read
      {{}, notes + "\n", false, "1", plain},                  // read from standard input
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " with input " + c.input);
    Launch launch;
    launch.args = c.args;
    launch.input = c.input;
    launch.unprivileged = c.unprivileged;
    const ProgramRun result = explore(launch);
    EXPECT_EQ(2, result.status);
    const std::vector<std::string> said = lines(result.err);
    ASSERT_EQ(2U, said.size()) << result.err;
    const std::string ending = " (value " + c.position + ") is not an integer";
    EXPECT_EQ(ending, said[0].substr(said[0].size() - std::min(said[0].size(), ending.size())));
    EXPECT_EQ(c.hint, said[1]);
    EXPECT_EQ("", result.out);
  }
}

TEST(ExploreTest, AnUnreadableInputEndsTheRunBeforeAnyOutput) {
  TempFolder folder;
  Launch launch;
  launch.inputFrom = Input::path;
  launch.inputPath = folder.path();
  const ProgramRun result = explore(launch);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("insertion-sort-explore: cannot read standard input: Is a directory\n", result.err);
  EXPECT_EQ("", result.out);
}

#ifdef STRACE_PATH
// The second read of standard input, which would have found its end, fails
// as on a broken disk: strace makes it, the kernel being out of reach. It
// counts the reads of the input file only (-P), not those of a dynamic
// loader, and LeakSanitizer, which cannot run under ptrace, is left out.
TEST(ExploreTest, AFailedReadIsNotTakenForTheEnd) {
  TempFolder folder;
  const std::string input = folder.file("values");
  writeFile(input, "5 3 9 1 2 3 4");
  Launch launch;
  launch.args = {"-f",    "-o", "/dev/null", "-P", input, "-e", "inject=read:error=EIO:when=2",
                 kExplore};
  launch.inputFrom = Input::path;
  launch.inputPath = input;
  const char* asan = std::getenv("ASAN_OPTIONS");
  launch.extraEnv = {std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                     ":detect_leaks=0"};
  const ProgramRun result = run(STRACE_PATH, launch);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("insertion-sort-explore: cannot read standard input: Input/output error\n", result.err);
  EXPECT_EQ("", result.out);
}
#endif

// A token known to be bad is refused at once: the program stops reading within
// a buffer or two (64 KiB each) of the bad token, as it would of an endless
// input, rather than all of its megabyte.
TEST(ExploreTest, ABadTokenIsRefusedWithoutReadingItAll) {
  const std::size_t megabyte = std::size_t{1} << 20U;
  struct Case {
    const char* what;
    std::string input;
    std::string error;
  };
  const Case cases[] = {
      {"NUL bytes, as from /dev/zero", std::string(megabyte, '\0'),
       "'" + repeated("\\x00", 32) + "...' (value 1) is not an integer"},
      {"digits past int", "1 " + std::string(megabyte, '9'),
       "'" + std::string(32, '9') + "...' (value 2) is outside int (-2147483648 to 2147483647)"},
      {"a letter after many zeros", std::string(200000, '0') + "x" + std::string(megabyte, '0'),
       "'" + std::string(32, '0') + "...' (value 1) is not an integer"},
      {"the value after the most", repeated("1 ", 65535) + std::string(megabyte, '2'),
       "'" + std::string(32, '2') +
           "...' (value 65536) is one too many: the counts are exact for at most 65535 values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Launch launch;
    launch.input = c.input;
    const ProgramRun result = explore(launch);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ("insertion-sort-explore: " + c.error + "\n" + kHint, result.err);
    EXPECT_EQ("", result.out);
    const auto badTokenStart = static_cast<long long>(c.input.find_first_not_of("1 0"));
    EXPECT_LE(result.inputRead, std::max(badTokenStart, 0LL) + 2 * 65536LL)
        << "of " << c.input.size();
  }
  // Zeros are a value however many there are: all of them are read.
  Launch zeros;
  zeros.args = {"--no-trace"};
  zeros.input = std::string(megabyte, '0') + " 7";
  const ProgramRun result = explore(zeros);
  EXPECT_EQ(0, result.status) << result.err;
  EXPECT_EQ(expectedTranscript({0, 7}, false), result.out);
}

TEST(ExploreTest, ATerminalOnStandardInputIsToldHowToEndIt) {
  struct Case {
    Input from;
    const char* hint;
  };
  const Case cases[] = {
      {Input::terminal,
       "insertion-sort-explore: reading values from standard input; end with Ctrl-D\n"},
      {Input::pipe, ""},
      {Input::file, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.from));
    Launch launch;
    launch.inputFrom = c.from;
    launch.input = "3 1 2\n";
    const ProgramRun result = explore(launch);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ(c.hint, result.err);
    EXPECT_EQ(expectedTranscript({3, 1, 2}, true), result.out);
  }
  // Values as operands or generated need no standard input, and get no hint.
  Launch operands;
  operands.inputFrom = Input::terminal;
  operands.args = {"3", "1"};
  EXPECT_EQ("", explore(operands).err);
}

TEST(ExploreTest, GivenValuesGiveTheirTranscripts) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::vector<int> values;
    bool trace;
    SortOrder order = SortOrder::largestFirst;
  };
  const SortOrder smallestFirst = SortOrder::smallestFirst;
  const Case cases[] = {
      {"operands", {"5", "3", "9", "1", "7"}, "", {5, 3, 9, 1, 7}, true},
      {"negative operands after --", {"--", "-3", "4", "-5"}, "", {-3, 4, -5}, true},
      {"negative operands without --", {"-3", "4", "-5"}, "", {-3, 4, -5}, true},
      {"options after operands", {"4", "-1", "--no-trace", "6"}, "", {4, -1, 6}, false},
      {"a quoted listing as one operand", {"7, 3, 12, "}, "", {7, 3, 12}, true},
      {"the ends of int",
       {"--", "-2147483648", "2147483647", "0"},
       "",
       {-2147483648, 2147483647, 0},
       true},
      {"standard input with commas", {}, "7,3,12", {7, 3, 12}, true},
      {"standard input with spaces and new lines", {}, "5 3\n9\t1   7\n", {5, 3, 9, 1, 7}, true},
      {"a pasted listing line",
       {},
       "7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8, \n",
       kWorkedExample,
       true},
      {"one value", {}, "42\n", {42}, true},
      {"20 values: traced", {}, asText(sampleValues(20)), sampleValues(20), true},
      {"21 values: not traced", {}, asText(sampleValues(21)), sampleValues(21), false},
      {"--trace with 21 values", {"--trace"}, asText(sampleValues(21)), sampleValues(21), true},
      {"--no-trace", {"--no-trace", "2", "1", "3"}, "", {2, 1, 3}, false},
      {"--no-trace after --trace", {"--trace", "--no-trace", "2", "3"}, "", {2, 3}, false},
      {"--trace after --no-trace", {"--no-trace", "--trace", "2", "3"}, "", {2, 3}, true},
      {"smallest first",
       {"--order", "smallest-first", "5", "3", "9", "1", "7"},
       "",
       {5, 3, 9, 1, 7},
       true,
       smallestFirst},
      {"smallest first, the worked example on standard input",
       {"--order=smallest-first"},
       "7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8, \n",
       kWorkedExample,
       true,
       smallestFirst},
      {"smallest first, the ends of int",
       {"--order", "smallest-first", "--", "2147483647", "-2147483648", "0", "-2147483648"},
       "",
       {2147483647, -2147483648, 0, -2147483648},
       true,
       smallestFirst},
      {"smallest first, one value",
       {"--order", "smallest-first", "42"},
       "",
       {42},
       true,
       smallestFirst},
      {"the later --order wins",
       {"--order", "smallest-first", "--order", "largest-first", "2", "1", "3"},
       "",
       {2, 1, 3},
       true},
      {"largest first named", {"--order", "largest-first", "2", "1", "3"}, "", {2, 1, 3}, true},
      {"smallest first, 21 values: not traced",
       {"--order", "smallest-first"},
       asText(sampleValues(21)),
       sampleValues(21),
       false,
       smallestFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun result = explore(c.args, c.input);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(lines(expectedTranscript(c.values, c.trace, "", c.order)), lines(result.out));
    EXPECT_EQ(expectedTranscript(c.values, c.trace, "", c.order), result.out);
  }
  // Worked by hand: smallest first, 5 3 9 1 7 costs 7 compares and 8 swaps
  // (3 passes 5 to the front; 9 stays; 1 passes 9, 5, 3 to the front; 7
  // passes 9 and stops at 5), and 5 of its pairs are inversions.
  const ProgramRun worked =
      explore({"--order", "smallest-first", "--no-trace", "5", "3", "9", "1", "7"});
  EXPECT_NE(std::string::npos, worked.out.find("Our Insertion Sorted numbers:\n1, 3, 5, 7, 9, \n"))
      << worked.out;
  for (const char* line : {"Number of compares = 7", "Number of swaps = 8",
                           "Inversions (pairs i < j with a[i] > a[j]) = 5"}) {
    EXPECT_NE(std::string::npos, worked.out.find(std::string("\n") + line + "\n")) << line;
  }
  EXPECT_EQ(std::string::npos, worked.out.find("ERROR")) << worked.out;
}

// The first outputs of std::mt19937 seeded with its default, 5489, as the
// generator's reference implementation gives them; the C++ standard pins its
// 10000th, 4123659995.
const std::vector<unsigned> kFirstOutputsOf5489 = {
    3499211612U, 581869302U, 3890346734U, 3586334585U, 545404204U, 4161255391U,
    3922919429U, 949333985U, 2715962298U, 1323567403U, 418932835U, 2350294565U};

TEST(ExploreTest, EveryShapeGivesItsValues) {
  struct Case {
    std::vector<std::string> args;
    std::string generatedBy;
    std::vector<int> values;  // worked out by hand; empty: only within 1 to N
  };
  std::vector<int> ascending(12);
  std::iota(ascending.begin(), ascending.end(), 1);
  const std::vector<int> descending(ascending.rbegin(), ascending.rend());
  // A value is 1 + output % N, an output past the last whole run of N in
  // 2^32 drawn again; none of these is: 2^32 % 10 = 6 and 2^32 % 4 = 0.
  // Below 10: 1 + each output's last digit.
  const std::vector<int> tenOf5489 = {3, 3, 5, 6, 5, 2, 10, 6, 9, 4};
  // Below 4: 1 + its last two digits' remainder by 4.
  const std::vector<int> fewOf5489 = {1, 3, 3, 2, 1, 4, 2, 2, 3, 4, 4, 2};
  const Case cases[] = {
      {{"--size", "10", "--seed", "5489"}, "--size 10 --shape random --seed 5489", tenOf5489},
      // One rule for signs: a seed, like a value, may have a '+'.
      {{"--size", "+10", "--seed", "+5489"}, "--size 10 --shape random --seed 5489", tenOf5489},
      {{"--size", "010", "--seed", "05489"}, "--size 10 --shape random --seed 5489", tenOf5489},
      {{"--size", "12", "--shape", "few", "--seed", "5489"},
       "--size 12 --shape few --seed 5489",
       fewOf5489},
      {{"--size", "12", "--shape", "random", "--seed", "4294967295"},
       "--size 12 --shape random --seed 4294967295",
       {}},
      {{"--size", "12", "--shape", "descending"}, "--size 12 --shape descending", descending},
      {{"--size", "12", "--shape", "ascending", "--seed", "5"},
       "--size 12 --shape ascending",
       ascending},
      {{"--size", "12", "--shape", "equal"}, "--size 12 --shape equal", std::vector<int>(12, 1)},
      {{"--size", "1", "--shape", "equal"}, "--size 1 --shape equal", {1}},
      {{"--size", "30", "--shape", "few", "--seed", "0", "--trace"},
       "--size 30 --shape few --seed 0",
       {}},
      {{"--size", "9", "--size", "12", "--shape", "equal"},
       "--size 12 --shape equal",
       std::vector<int>(12, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProgramRun result = explore(c.args);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.err);
    const std::vector<std::string> printed = lines(result.out);
    ASSERT_GT(printed.size(), 4U) << result.out;
    const std::vector<int> shown = parseListing(printed[4]);
    if (!c.values.empty()) {
      EXPECT_EQ(c.values, shown);
    }
    const int most = c.generatedBy.find("few") != std::string::npos ? 4 : 30;
    for (const int value : shown) {
      EXPECT_TRUE(value >= 1 && value <= std::min(most, static_cast<int>(shown.size()))) << value;
    }
    EXPECT_EQ(
        expectedTranscript(shown, shown.size() <= 20 || c.args.back() == "--trace", c.generatedBy),
        result.out);
  }
}

// What --steps prints between the two listings, read line by line.
struct StepLine {
  std::string words;    // without the indentation and the totals
  bool isStep = false;  // a compare or a placement, with totals
  Counts totals;
  std::size_t column = 0;  // where the totals start
};

// The line --steps opens its narration with, after an empty one: what a swap
// is, or for one value that there is nothing to sort.
const char* const kSwapLine =
    "A swap here is one element write: a shift one place right, or the put-down.";
const char* const kNothingToSortLine =
    "1 value, in order already: the sort makes no compare and no swap.";

// The opening, pass headings and step lines of a transcript, each opening or
// pass heading with the empty line before it; the rest of the transcript in
// `rest`.
std::vector<StepLine> stepLines(const std::string& out, std::string& rest) {
  const std::vector<std::string> all = lines(out);
  std::vector<bool> told(all.size(), false);
  for (std::size_t k = 0; k < all.size(); ++k) {
    const bool heading =
        all[k].rfind("pass ", 0) == 0 || all[k] == kSwapLine || all[k] == kNothingToSortLine;
    told[k] = heading || all[k].rfind("  ", 0) == 0;
    if (heading && k > 0 && all[k - 1].empty()) {
      told[k - 1] = true;
    }
  }
  const std::string totalsStart = " [compares ";
  std::vector<StepLine> steps;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const std::string& line = all[k];
    if (!told[k]) {
      rest += line + "\n";
      continue;
    }
    if (line.empty()) {
      continue;
    }
    StepLine parsed;
    const std::size_t bracket = line.rfind(totalsStart);
    parsed.isStep = bracket != std::string::npos;
    if (!parsed.isStep) {
      parsed.words = line;
      steps.push_back(parsed);
      continue;
    }
    const std::size_t wordsEnd = line.find_last_not_of(' ', bracket) + 1;
    parsed.words = line.substr(2, wordsEnd - 2);
    parsed.column = bracket + 1;
    std::istringstream totals(line.substr(bracket + totalsStart.size()));
    std::string comma;
    std::string swapsWord;
    std::string end;
    totals >> parsed.totals.compares >> comma >> swapsWord >> parsed.totals.writes >> end;
    EXPECT_EQ(",", comma) << line;
    EXPECT_EQ("swaps", swapsWord) << line;
    EXPECT_EQ("]", end) << line;
    steps.push_back(parsed);
  }
  return steps;
}

TEST(ExploreTest, StepsTellEveryCompareAndPlacementOfTheWorkedCase) {
  const ProgramRun result = explore({"--steps", "2", "1", "3"});
  EXPECT_EQ(0, result.status);
  const std::string expected =
      std::string(kSwapLine) +
      "\n\n"
      "pass 1: hold 1 (position 2)\n"
      "  compare 1 with 2: smaller, 1 stays at position 2 [compares 1, swaps 0]\n"
      "\n"
      "pass 2: hold 3 (position 3)\n"
      "  compare 3 with 1: greater, 1 moves right         [compares 2, swaps 1]\n"
      "  compare 3 with 2: greater, 2 moves right         [compares 3, swaps 2]\n"
      "  3 goes down at position 1                        [compares 3, swaps 3]\n";
  EXPECT_NE(std::string::npos, result.out.find("2, 1, 3, \n\n" + expected + "\nOur Insertion"))
      << result.out;
  // Stopping after a move, and against an equal value, which is never passed.
  const ProgramRun equal = explore({"--steps", "5", "1", "5", "4", "1"});
  for (const char* line : {
           "  compare 1 with 5: smaller, 1 stays at position 2 [compares 1, swaps 0]",
           "  compare 5 with 1: greater, 1 moves right         [compares 2, swaps 1]",
           "  compare 5 with 5: equal, 5 stops                 [compares 3, swaps 1]",
           "  5 goes down at position 2                        [compares 3, swaps 2]",
           "  compare 4 with 5: smaller, 4 stops               [compares 5, swaps 3]",
           "  compare 1 with 1: equal, 1 stays at position 5   [compares 6, swaps 4]",
       }) {
    EXPECT_NE(std::string::npos, equal.out.find(std::string(line) + "\n")) << line;
  }
  // Wider values move the totals out for the whole run, one space after the
  // longest line any step could have: "compare -10 with -10: smaller, -10 stays
  // at position 5", 56 characters with the indentation.
  const ProgramRun wide = explore({"--steps", "--", "-3", "-10", "0", "-3", "-10"});
  for (const char* line : {
           "  compare -10 with -3: smaller, -10 stays at position 2  [compares 1, swaps 0]",
           "  compare 0 with -10: greater, -10 moves right           [compares 2, swaps 1]",
           "  0 goes down at position 1                              [compares 3, swaps 3]",
       }) {
    EXPECT_NE(std::string::npos, wide.out.find(std::string(line) + "\n")) << line;
  }
  // One value: a line says there is nothing to sort, and no step follows.
  const ProgramRun one = explore({"--steps", "7"});
  EXPECT_NE(std::string::npos,
            one.out.find("7, \n\n" + std::string(kNothingToSortLine) + "\n\nOur Insertion"))
      << one.out;
}

// Smallest first, the words stay true: a held value smaller than its
// neighbour moves the neighbour right; a greater or equal one stops it.
TEST(ExploreTest, StepsOfSmallestFirstTellWhatMovesAndWhatStops) {
  const ProgramRun result = explore({"--order", "smallest-first", "--steps", "2", "1", "3"});
  EXPECT_EQ(0, result.status);
  const std::string expected =
      std::string(kSwapLine) +
      "\n\n"
      "pass 1: hold 1 (position 2)\n"
      "  compare 1 with 2: smaller, 2 moves right         [compares 1, swaps 1]\n"
      "  1 goes down at position 1                        [compares 1, swaps 2]\n"
      "\n"
      "pass 2: hold 3 (position 3)\n"
      "  compare 3 with 2: greater, 3 stays at position 3 [compares 2, swaps 2]\n";
  EXPECT_NE(std::string::npos, result.out.find("2, 1, 3, \n\n" + expected + "\nOur Insertion"))
      << result.out;
  // 1 passes 5; 5 stays against 5; 4 passes both 5s and stops at 1, which
  // is smaller; 1 passes 5, 5 and 4 and stops at the equal 1.
  const ProgramRun stops =
      explore({"--order", "smallest-first", "--steps", "5", "1", "5", "4", "1"});
  for (const char* line : {
           "  compare 1 with 5: smaller, 5 moves right         [compares 1, swaps 1]",
           "  compare 5 with 5: equal, 5 stays at position 3   [compares 2, swaps 2]",
           "  compare 4 with 5: smaller, 5 moves right         [compares 3, swaps 3]",
           "  compare 4 with 5: smaller, 5 moves right         [compares 4, swaps 4]",
           "  compare 4 with 1: greater, 4 stops               [compares 5, swaps 4]",
           "  4 goes down at position 2                        [compares 5, swaps 5]",
           "  compare 1 with 4: smaller, 4 moves right         [compares 8, swaps 8]",
           "  compare 1 with 1: equal, 1 stops                 [compares 9, swaps 8]",
           "  1 goes down at position 2                        [compares 9, swaps 9]",
       }) {
    EXPECT_NE(std::string::npos, stops.out.find(std::string(line) + "\n")) << line;
  }
  // No line of it says what only largest first says.
  EXPECT_EQ(std::string::npos, stops.out.find(": greater, 5 moves right")) << stops.out;
  EXPECT_EQ(std::string::npos, stops.out.find(": smaller, 4 stops")) << stops.out;
  const ProgramRun one = explore({"--order", "smallest-first", "--steps", "7"});
  EXPECT_NE(std::string::npos,
            one.out.find("7, \n\n" + std::string(kNothingToSortLine) + "\n\nOur Insertion"))
      << one.out;
}

TEST(ExploreTest, StepTotalsClimbByTheRulesAndEndAtTheResults) {
  std::vector<int> thirty(30);
  for (std::size_t k = 0; k < thirty.size(); ++k) {
    thirty[k] = static_cast<int>((k * 11) % 7) - 3;
  }
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    bool trace;
    SortOrder order = SortOrder::largestFirst;
  };
  const Case cases[] = {
      {"operands", withOperands({"--steps"}, kWorkedExample), "", false},
      {"smallest first", withOperands({"--order", "smallest-first", "--steps"}, kWorkedExample), "",
       false, SortOrder::smallestFirst},
      {"smallest first, its worst case",
       {"--order", "smallest-first", "--steps", "--size", "9", "--shape", "descending"},
       "",
       false,
       SortOrder::smallestFirst},
      {"smallest first, with the trace",
       {"--order", "smallest-first", "--steps", "--trace", "--size", "30", "--seed", "4"},
       "",
       true,
       SortOrder::smallestFirst},
      {"standard input", {"--steps"}, asText(thirty), false},
      {"one value", {"--steps", "7"}, "", false},
      {"equal values", {"--steps", "--size", "6", "--shape", "equal"}, "", false},
      {"the worst case", {"--steps", "--size", "9", "--shape", "ascending"}, "", false},
      {"the ends of int", {"--steps", "--", "-2147483648", "2147483647", "0", "-1"}, "", false},
      {"with the trace", withOperands({"--steps", "--trace"}, thirty), "", true},
      {"with the picture",
       {"--steps", "--svg", "PICTURE", "--size", "12", "--seed", "3"},
       "",
       false},
      {"1000 values", {"--steps", "--size", "1000", "--seed", "8"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    std::vector<std::string> args = c.args;
    std::replace(args.begin(), args.end(), std::string("PICTURE"), folder.path() + "/steps.svg");
    const ProgramRun result = explore(args, c.input);
    ASSERT_EQ(0, result.status) << result.err;
    std::string rest;
    const std::vector<StepLine> steps = stepLines(result.out, rest);
    const std::vector<std::string> printed = lines(result.out);
    const std::vector<int> values =
        parseListing(printed.at(printed[1].rfind("Values: ", 0) == 0 ? 4 : 3));
    ASSERT_FALSE(values.empty());
    // Everything else is the transcript without the steps.
    const std::size_t valuesLine = printed[1].rfind("Values: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(
        expectedTranscript(values, c.trace,
                           valuesLine == 1 ? printed[1].substr(std::string("Values: ").size()) : "",
                           c.order),
        rest);

    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(values.size() == 1 ? kNothingToSortLine : kSwapLine, steps.front().words);
    Counts totals;
    std::size_t pass = 0;
    for (const StepLine& line : steps) {
      if (line.isStep) {
        // Every total of a run in one column.
        EXPECT_EQ(steps.at(2).column, line.column) << line.words;
      }
      if (!line.isStep && &line == &steps.front()) {
        continue;
      }
      if (!line.isStep) {
        // A heading: the previous pass is over, and has counted what it must.
        EXPECT_EQ(expectedCounts(std::vector<int>(values.begin(),
                                                  values.begin() + static_cast<long>(pass) + 1),
                                 c.order),
                  totals)
            << "after pass " << pass;
        ++pass;
        EXPECT_EQ("pass " + std::to_string(pass) + ": hold " + std::to_string(values.at(pass)) +
                      " (position " + std::to_string(pass + 1) + ")",
                  line.words);
        continue;
      }
      const long long compares = line.totals.compares - totals.compares;
      const long long swaps = line.totals.writes - totals.writes;
      if (line.words.rfind("compare ", 0) == 0) {
        EXPECT_EQ(1, compares) << line.words;
        EXPECT_EQ(line.words.find("moves right") != std::string::npos ? 1 : 0, swaps) << line.words;
      } else {
        EXPECT_NE(std::string::npos, line.words.find(" goes down at position ")) << line.words;
        EXPECT_EQ(0, compares) << line.words;
        EXPECT_EQ(1, swaps) << line.words;
      }
      totals = line.totals;
    }
    EXPECT_EQ(values.size() - 1, pass);
    EXPECT_EQ(expectedCounts(values, c.order), totals);
  }
}

TEST(ExploreTest, ASeedGivesTheStandardsOutputs) {
  const ProgramRun result = explore({"--size", "10000", "--seed", "5489", "--no-trace"});
  ASSERT_EQ(0, result.status) << result.err;
  const std::vector<std::string> printed = lines(result.out);
  ASSERT_GT(printed.size(), 4U);
  const std::vector<int> shown = parseListing(printed[4]);
  ASSERT_EQ(10000U, shown.size());
  // Below 10000 a value is 1 + the output's last four digits, and none of the
  // first 10000 outputs lies in the 7296 (2^32 % 10000) drawn again.
  for (std::size_t k = 0; k < kFirstOutputsOf5489.size(); ++k) {
    EXPECT_EQ(static_cast<int>(1 + kFirstOutputsOf5489[k] % 10000), shown[k]) << "value " << k + 1;
  }
  EXPECT_EQ(1 + 4123659995 % 10000, shown.back());  // 9996
}

TEST(ExploreTest, TheSameSeedGivesTheSameTranscript) {
  const std::vector<std::string> args = {"--size", "40", "--shape", "random", "--seed", "2024"};
  const ProgramRun first = explore(args);
  const ProgramRun second = explore(args);
  EXPECT_EQ(0, first.status);
  EXPECT_EQ(first.out, second.out);
  const ProgramRun other = explore({"--size", "40", "--seed", "2025"});
  EXPECT_NE(lines(first.out).at(4), lines(other.out).at(4));

  // Without --seed the clock chooses it, and the line that says so repeats the run.
  const ProgramRun clocked = explore({"--size", "15", "--shape", "few"});
  const std::string valuesLine = lines(clocked.out).at(1);
  const std::string prefix = "Values: --size 15 --shape few --seed ";
  ASSERT_EQ(prefix, valuesLine.substr(0, prefix.size()));
  std::vector<std::string> again;
  std::istringstream words(valuesLine.substr(std::string("Values: ").size()));
  for (std::string word; words >> word;) {
    again.push_back(word);
  }
  EXPECT_EQ(clocked.out, explore(again).out);
}

TEST(ExploreTest, ReplaysAPracticeRunWithItsCounts) {
  const ProgramRun practice = run(kPractice, Launch());
  ASSERT_EQ(0, practice.status);
  const std::vector<std::string> practiceLines = lines(practice.out);
  ASSERT_EQ(17U, practiceLines.size()) << practice.out;
  // The shell's `insertion-sort-practice | sed -n 4p | insertion-sort-explore`.
  const ProgramRun replay = explore({}, practiceLines[3] + "\n");
  EXPECT_EQ(0, replay.status);
  EXPECT_EQ("", replay.err);
  const std::vector<std::string> replayLines = lines(replay.out);
  const std::vector<int> draw = parseListing(practiceLines[3]);
  ASSERT_EQ(12U, draw.size());
  EXPECT_EQ(expectedTranscript(draw, true), replay.out);
  // The listings and the whole results block, counts included, read alike.
  const auto find = [](const std::vector<std::string>& all, const std::string& line) {
    return std::find(all.begin(), all.end(), line) - all.begin();
  };
  for (const char* label :
       {"Our original list of numbers (unsorted):", "Our Insertion Sorted numbers:", "Results:"}) {
    const auto there = find(practiceLines, label);
    const auto here = find(replayLines, label);
    ASSERT_LT(here, static_cast<std::ptrdiff_t>(replayLines.size())) << label;
    const auto count = std::string(label) == "Results:" ? 9 : 2;
    for (int k = 0; k < count; ++k) {
      EXPECT_EQ(practiceLines.at(static_cast<std::size_t>(there + k)),
                replayLines.at(static_cast<std::size_t>(here + k)));
    }
  }
}

TEST(ExploreTest, TheLargestInputIsCountedExactly) {
  // 65535 values in the worst order: the counts come within 32768 of INT_MAX.
  const ProgramRun worst = explore({"--size", "65535", "--shape", "ascending"});
  EXPECT_EQ(0, worst.status);
  EXPECT_EQ("", worst.err);
  const std::vector<std::string> printed = lines(worst.out);
  ASSERT_GE(printed.size(), 15U);
  const std::vector<std::string> tail(printed.end() - 15, printed.end());
  const std::vector<std::string> expected = {
      "",
      "Results:",
      "Number of elements (N) = 65535",
      "Log(N) = 16",
      // 65535 * log2(65535) = 1048558.56, in full: no figure in scientific notation.
      "NLog(N) = 1048559",
      "N^2 = 4294836225",
      "(N-1)^2 = 4294705156",
      "N(N-1)/2 = 2147385345",
      "Number of compares = 2147385345",
      "Number of swaps = 2147450879",
      "Inversions (pairs i < j with a[i] < a[j]) = 2147385345",
      "Fewest compares for N values = 65534",
      "Most compares for N values = 2147385345",
      "Fewest swaps for N values = 0",
      "Most swaps for N values = 2147450879",
  };
  EXPECT_EQ(expected, tail);
}

// While it lives, the programs this process starts run with the monotonic
// clock 20 times as fast (tests/hurried_clock.c): a second of the program's
// is 50 ms of work, which even the largest sort takes on a fast machine.
class HurriedClock {
 public:
  HurriedClock() : preload_(saved("LD_PRELOAD")), asan_(saved("ASAN_OPTIONS")) {
    setenv("LD_PRELOAD", HURRIED_CLOCK_PATH, 1);
    // A sanitized build insists on its runtime coming first.
    setenv("ASAN_OPTIONS", (asan_.second + ":verify_asan_link_order=0").c_str(), 1);
  }
  ~HurriedClock() {
    restore("LD_PRELOAD", preload_);
    restore("ASAN_OPTIONS", asan_);
  }
  HurriedClock(const HurriedClock&) = delete;
  HurriedClock& operator=(const HurriedClock&) = delete;
  HurriedClock(HurriedClock&&) = delete;
  HurriedClock& operator=(HurriedClock&&) = delete;

 private:
  using Saved = std::pair<bool, std::string>;  // whether it was set, and to what
  static Saved saved(const char* name) {
    const char* value = std::getenv(name);
    return {value != nullptr, value != nullptr ? value : ""};
  }
  static void restore(const char* name, const Saved& value) {
    if (value.first) {
      setenv(name, value.second.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  Saved preload_;
  Saved asan_;
};

// A sort that runs for more than a second shows on a terminal, on standard
// error, how far its passes are, rewritten in place and cleared at the end;
// TheLargestInputIsCountedExactly sees that nothing is written there when
// standard error is not a terminal. The program's second passes in 50 ms
// here: the largest sort takes less than a second on a fast machine.
TEST(ExploreTest, ALongSortShowsItsProgressOnATerminalAndClearsIt) {
  const TerminalRun watched = [] {
    const HurriedClock hurried;
    return runOnTerminal(kExplore, {"--size", "65535", "--shape", "ascending"});
  }();
  ASSERT_TRUE(WIFEXITED(watched.waitStatus)) << watched.waitStatus;
  EXPECT_EQ(0, WEXITSTATUS(watched.waitStatus));
  EXPECT_EQ(std::string::npos, watched.terminal.find('\n')) << watched.terminal;
  EXPECT_EQ(std::vector<std::string>{""}, screen(watched.terminal)) << watched.terminal;
  // Each line drawn says which pass the sort has reached, further each time,
  // and the time, a second at least.
  std::istringstream pieces(watched.terminal);
  std::string piece;
  int lastPass = 0;
  double lastSeconds = 1.0;
  int drawings = 0;
  while (std::getline(pieces, piece, '\r')) {
    if (piece.find_first_not_of(' ') == std::string::npos) {
      continue;  // the start, or the line cleared
    }
    // Read, then written again as the line should be: the two must agree.
    int pass = 0;
    double seconds = 0;
    ASSERT_EQ(2, std::sscanf(piece.c_str(), "sorting 65535 values pass %d of 65534 %lf s", &pass,
                             &seconds))
        << piece;
    char line[80];
    std::snprintf(line, sizeof line, "sorting 65535 values  pass %d of 65534  %.1f s", pass,
                  seconds);
    ASSERT_EQ(std::string(line), piece);
    EXPECT_LT(lastPass, pass);
    EXPECT_GE(65534, pass);
    EXPECT_LE(lastSeconds, seconds);
    lastPass = pass;
    lastSeconds = seconds;
    ++drawings;
  }
  EXPECT_LT(0, drawings) << watched.terminal;
  EXPECT_NE(std::string::npos, watched.out.find("\nNumber of compares = 2147385345\n"));
  EXPECT_EQ(std::string::npos, watched.out.find("sorting")) << "on standard output";

  // A quick sort shows nothing.
  const TerminalRun quick = runOnTerminal(kExplore, {"--size", "2000", "--shape", "ascending"});
  EXPECT_EQ(0, quick.waitStatus);
  EXPECT_EQ("", quick.terminal);
}

TEST(ExploreTest, CtrlCDuringALongSortLeavesTheTerminalClean) {
  const HurriedClock hurried;
  const TerminalRun stopped =
      runOnTerminal(kExplore, {"--size", "65535", "--shape", "ascending"}, "sorting");
  ASSERT_TRUE(WIFSIGNALED(stopped.waitStatus)) << stopped.waitStatus;
  EXPECT_EQ(SIGINT, WTERMSIG(stopped.waitStatus));
  EXPECT_EQ(std::vector<std::string>{""}, screen(stopped.terminal)) << stopped.terminal;
  EXPECT_EQ(std::string::npos, stopped.out.find("Results:"));
}

// Whether the process `pid` has `signal` in the mask `field` of its
// /proc/PID/status (SigIgn: ignored, SigCgt: caught by a handler).
bool inSignalMask(pid_t pid, const std::string& field, int signal) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      const unsigned long long mask = std::stoull(line.substr(field.size() + 1), nullptr, 16);
      return (mask >> (signal - 1) & 1U) != 0;
    }
  }
  ADD_FAILURE() << "no " << field << " for process " << pid;
  return false;
}

// A run started ignoring SIGINT (a script's `cmd &`) or SIGHUP (`trap '' HUP`,
// nohup) keeps ignoring it while its progress line is shown, as it would
// without one: the line's handler, which clears it and ends the run, is
// for the signals the run takes. SIGTERM then ends it, the line cleared.
TEST(ExploreTest, ALongSortStartedIgnoringASignalKeepsIgnoringItWhileItShowsProgress) {
  const HurriedClock hurried;
  for (const int ignored : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(ignored));
    bool stillIgnored = false;
    bool caught = true;
    bool termCaught = false;
    TerminalWatch watch;
    watch.ignoring = {ignored};
    watch.after = "sorting";
    watch.act = [&](pid_t run, int) {
      stillIgnored = inSignalMask(run, "SigIgn", ignored);
      caught = inSignalMask(run, "SigCgt", ignored);
      termCaught = inSignalMask(run, "SigCgt", SIGTERM);
      kill(run, ignored);
      kill(run, SIGTERM);
    };
    const TerminalRun stopped =
        runOnTerminal(kExplore, {"--size", "65535", "--shape", "ascending"}, watch);
    EXPECT_TRUE(stillIgnored);
    EXPECT_FALSE(caught);
    EXPECT_TRUE(termCaught) << "the progress line takes the signals the run takes";
    ASSERT_TRUE(WIFSIGNALED(stopped.waitStatus)) << stopped.waitStatus;
    EXPECT_EQ(SIGTERM, WTERMSIG(stopped.waitStatus));
    EXPECT_EQ(std::vector<std::string>{""}, screen(stopped.terminal)) << stopped.terminal;
  }
}

TEST(ExploreTest, LargeFiguresAreWrittenInFull) {
  struct Case {
    const char* size;
    const char* nLogN;
  };
  // N log2 N by hand, rounded: six significant digits below a million, as
  // the practice program writes them, the whole number from there on.
  const Case cases[] = {
      {"62746", "NLog(N) = 999998"},   // 999997.80
      {"62747", "NLog(N) = 1000015"},  // 1000015.18
  };
  for (const Case& c : cases) {
    const ProgramRun result = explore({"--size", c.size, "--shape", "descending"});
    EXPECT_EQ(0, result.status);
    const std::vector<std::string> printed = lines(result.out);
    EXPECT_NE(printed.end(), std::find(printed.begin(), printed.end(), c.nLogN)) << c.size;
    EXPECT_EQ(std::string::npos, result.out.find("e+")) << c.size;
  }
}

// ---- --versus: two runs side by side ----

// The rows of the table of both runs, by label: the two columns' numbers;
// under "", the line of the columns' headings.
std::map<std::string, std::pair<std::string, std::string>> bothRuns(const std::string& out) {
  std::map<std::string, std::pair<std::string, std::string>> rows;
  const std::vector<std::string> printed = lines(out);
  const std::size_t start = static_cast<std::size_t>(
      std::find(printed.begin(), printed.end(), "Both runs:") - printed.begin());
  constexpr std::size_t kRows = 8;
  if (start + 1 + kRows >= printed.size()) {
    ADD_FAILURE() << "no table of both runs in\n" << out;
    return rows;
  }
  const std::string& headings = printed[start + 1];
  rows[""] = {headings.substr(headings.find_first_not_of(' ')), ""};
  for (std::size_t k = start + 2; k < start + 2 + kRows; ++k) {
    // The label is the line up to its first run of two spaces; two numbers follow.
    const std::string& line = printed[k];
    const std::size_t gap = line.find("  ");
    std::istringstream cells(line.substr(gap));
    std::pair<std::string, std::string> numbers;
    std::string more;
    cells >> numbers.first >> numbers.second;
    EXPECT_FALSE(cells >> more) << "more than two numbers: " << line;
    rows[line.substr(0, gap)] = numbers;
  }
  return rows;
}

TEST(ExploreVersusTest, EachKindSortsItsSecondRunBesideTheFirst) {
  // 5 3 9 1 7 costs 8 compares and 7 swaps largest first, with 5 inversions.
  // The second runs, worked by hand (compares, swaps, inversions):
  struct Case {
    const char* kind;
    std::vector<std::string> more;  // other options
    std::string heading;            // after "Beside it: "
    std::vector<int> values;        // what the second run sorts
    SortOrder order;                // and how
    std::string columns;            // the table's heading line
    long long compares;
    long long swaps;
    long long inversions;
    std::string sentence;
  };
  const SortOrder largest = SortOrder::largestFirst;
  const Case cases[] = {
      // 9 7 5 3 1: one compare a pass, nothing moves.
      {"in-order",
       {},
       "in order, largest first",
       {9, 7, 5, 3, 1},
       largest,
       "as given  in order",
       4,
       0,
       0,
       "in order: 4 compares, 0.5 times the 8 of the values as given"},
      // 1 3 5 7 9: each value passes all before it to the front.
      {"reversed",
       {},
       "reversed, smallest first",
       {1, 3, 5, 7, 9},
       largest,
       "as given  reversed",
       10,
       14,
       10,
       "reversed: 10 compares, 1.3 times the 8 of the values as given"},
      // Shuffled by 5489: 5 3 1 7 9 (see ArrangementTest); 3 and 1 stay, 7
      // passes three to the front (3, 4), 9 four (4, 5).
      {"shuffled",
       {"--seed", "5489"},
       "shuffled by --seed 5489",
       {5, 3, 1, 7, 9},
       largest,
       "as given  shuffled",
       9,
       9,
       7,
       "shuffled: 9 compares, 1.1 times the 8 of the values as given"},
      {"equal",
       {},
       "all equal, copies of the first value",
       {5, 5, 5, 5, 5},
       largest,
       "as given  all equal",
       4,
       0,
       0,
       "all equal: 4 compares, 0.5 times the 8 of the values as given"},
      // Smallest first: 3 passes 5 to the front (1, 2); 9 stays (1, 0); 1
      // passes three to the front (3, 4); 7 passes 9, stops at 5 (2, 2).
      {"other-order",
       {},
       "the same values, sorted smallest first",
       {5, 3, 9, 1, 7},
       SortOrder::smallestFirst,
       "largest first  smallest first",
       7,
       8,
       5,
       "smallest first: 7 compares, 0.9 times the 8 of largest first"},
      // 8 passes 4 to the front (1, 2); 1 stays (1, 0).
      {"4,8,1",
       {},
       "other values",
       {4, 8, 1},
       largest,
       "as given  other values",
       2,
       2,
       1,
       "other values: 2 compares, 0.3 times the 8 of the values as given"},
  };
  const std::vector<int> first = {5, 3, 9, 1, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<std::string> args = {"--versus", c.kind};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const ProgramRun result = explore(withOperands(args, first));
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_EQ("", result.err);
    // Both transcripts, each as one run alone gives it, the second under its heading.
    const std::string second = expectedTranscript(c.values, true, "", c.order);
    const std::string beside = expectedTranscript(first, true) + "\nBeside it: " + c.heading +
                               "\n" + second.substr(second.find('\n') + 1) + "\nBoth runs:\n";
    EXPECT_EQ(beside, result.out.substr(0, beside.size()));
    EXPECT_EQ(c.inversions, slowInversions(c.values, c.order));
    EXPECT_EQ((Counts{c.compares, c.swaps}), expectedCounts(c.values, c.order));
    const auto rows = bothRuns(result.out);
    ASSERT_EQ(9U, rows.size()) << result.out;
    EXPECT_EQ(c.columns, rows.at("").first);
    const auto n = static_cast<long long>(c.values.size());
    const std::vector<std::pair<std::string, std::pair<long long, long long>>> expected = {
        {"Number of elements (N)", {5, n}},
        {"Number of compares", {8, c.compares}},
        {"Number of swaps", {7, c.swaps}},
        {"Inversions", {5, c.inversions}},
        {"Fewest compares for N values", {4, n - 1}},
        {"Most compares for N values", {10, n * (n - 1) / 2}},
        {"Fewest swaps for N values", {0, 0}},
        {"Most swaps for N values", {14, n * (n - 1) / 2 + n - 1}},
    };
    for (const auto& [label, numbers] : expected) {
      EXPECT_EQ(std::make_pair(std::to_string(numbers.first), std::to_string(numbers.second)),
                rows.at(label))
          << label;
    }
    EXPECT_EQ("\n" + c.sentence + "\n", result.out.substr(result.out.rfind("\n\n") + 1));
  }
}

TEST(ExploreVersusTest, TheTableStandsInColumnsUnderItsRuns) {
  const ProgramRun result =
      explore({"--no-trace", "--versus", "reversed", "5", "3", "9", "1", "7"});
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_EQ(
      "\nBoth runs:\n"
      "                              as given  reversed\n"
      "Number of elements (N)               5         5\n"
      "Number of compares                   8        10\n"
      "Number of swaps                      7        14\n"
      "Inversions                           5        10\n"
      "Fewest compares for N values         4         4\n"
      "Most compares for N values          10        10\n"
      "Fewest swaps for N values            0         0\n"
      "Most swaps for N values             14        14\n"
      "\n"
      "reversed: 10 compares, 1.3 times the 8 of the values as given\n",
      result.out.substr(result.out.find("\nBoth runs:")));
  // Smallest first, reversed is largest first; the columns widen to their
  // headings and numbers.
  const ProgramRun other = explore({"--no-trace", "--order", "smallest-first", "--versus",
                                    "other-order", "--size", "12", "--shape", "descending"});
  ASSERT_EQ(0, other.status) << other.err;
  EXPECT_NE(std::string::npos,
            other.out.find("\nBeside it: the same values, sorted largest first\n"));
  EXPECT_EQ(
      "\nBoth runs:\n"
      "                              smallest first  largest first\n"
      "Number of elements (N)                    12             12\n"
      "Number of compares                        66             11\n"
      "Number of swaps                           77              0\n"
      "Inversions                                66              0\n"
      "Fewest compares for N values              11             11\n"
      "Most compares for N values                66             66\n"
      "Fewest swaps for N values                  0              0\n"
      "Most swaps for N values                   77             77\n"
      "\n"
      "largest first: 11 compares, 0.2 times the 66 of smallest first\n",
      other.out.substr(other.out.find("\nBoth runs:")));
  // Other values of another count: each column has its own run's bounds,
  // and its own width, the first's from its numbers, wider than its heading.
  // 3 1 2 largest first: 1 stays (1 compare), 2 passes 1 and stops at 3
  // (2 compares, 2 writes), 1 inversion.
  const ProgramRun sizes =
      explore({"--no-trace", "--size", "65535", "--shape", "descending", "--versus", "3,1,2"});
  ASSERT_EQ(0, sizes.status) << sizes.err;
  EXPECT_EQ(
      "\nBoth runs:\n"
      "                                as given  other values\n"
      "Number of elements (N)             65535             3\n"
      "Number of compares                 65534             3\n"
      "Number of swaps                        0             2\n"
      "Inversions                             0             1\n"
      "Fewest compares for N values       65534             2\n"
      "Most compares for N values    2147385345             3\n"
      "Fewest swaps for N values              0             0\n"
      "Most swaps for N values       2147450879             5\n"
      "\n"
      "other values: 3 compares, 0.0 times the 65534 of the values as given\n",
      sizes.out.substr(sizes.out.find("\nBoth runs:")));
}

// One value makes no compare: the sentence sets none against none, or
// some against none, and divides by nothing.
TEST(ExploreVersusTest, NoCompareInTheFirstRunIsNoRatio) {
  const ProgramRun none = explore({"--versus", "reversed", "7"});
  ASSERT_EQ(0, none.status) << none.err;
  EXPECT_EQ("\nreversed: 0 compares, as many as the 0 of the values as given\n",
            none.out.substr(none.out.rfind("\n\n") + 1));
  const ProgramRun some = explore({"--versus", "3,1", "7"});
  ASSERT_EQ(0, some.status) << some.err;
  EXPECT_EQ("\nother values: 1 compare, against the 0 of the values as given\n",
            some.out.substr(some.out.rfind("\n\n") + 1));
  // One value is said with a comma; a lone number is refused (below).
  const ProgramRun one = explore({"--versus", "5,", "7"});
  ASSERT_EQ(0, one.status) << one.err;
  EXPECT_EQ("\nother values: 0 compares, as many as the 0 of the values as given\n",
            one.out.substr(one.out.rfind("\n\n") + 1));
}

// With --steps, each run tells its steps in its own transcript, the second
// under its heading, in its own order's words.
TEST(ExploreVersusTest, StepsTellBothRunsOneAfterTheOther) {
  const ProgramRun result = explore({"--steps", "--versus", "other-order", "2", "1", "3"});
  ASSERT_EQ(0, result.status) << result.err;
  const std::size_t beside =
      result.out.find("\nBeside it: the same values, sorted smallest first\n");
  ASSERT_NE(std::string::npos, beside) << result.out;
  const std::string firstRun = result.out.substr(0, beside);
  const std::string secondRun = result.out.substr(beside);
  EXPECT_NE(
      std::string::npos,
      firstRun.find("  compare 3 with 1: greater, 1 moves right         [compares 2, swaps 1]\n"))
      << firstRun;
  EXPECT_NE(
      std::string::npos,
      secondRun.find("2, 1, 3, \n\n" + std::string(kSwapLine) +
                     "\n\npass 1: hold 1 (position 2)\n"
                     "  compare 1 with 2: smaller, 2 moves right         [compares 1, swaps 1]\n"))
      << secondRun;
  // Each run's totals count from its own start.
  EXPECT_NE(
      std::string::npos,
      secondRun.find("  compare 3 with 2: greater, 3 stays at position 3 [compares 2, swaps 2]\n"))
      << secondRun;
  EXPECT_NE(std::string::npos, secondRun.find("\nNumber of compares = 2\nNumber of swaps = 2\n"));
}

TEST(ExploreVersusTest, ABadVersusIsRefusedBeforeAnyOutput) {
  const std::string kinds =
      "the kinds are in-order, reversed, shuffled, equal, other-order, or give values such as "
      "4,8,1";
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--versus", "revrsed", "5", "3"}, "'revrsed' (--versus) is not a kind; " + kinds},
      {{"--versus", "In-order", "5", "3"}, "'In-order' (--versus) is not a kind; " + kinds},
      {{"--versus", "4,x,1", "5", "3"}, "--versus '4,x,1': 'x' (value 2) is not an integer"},
      {{"--versus", "4 99999999999", "5"},
       "--versus '4 99999999999': '99999999999' (value 2) is outside int (-2147483648 to "
       "2147483647)"},
      // A lone number is the first of the values with the kind left out.
      {{"--versus", "5", "3", "1"},
       "'5' (--versus) is a number, not a kind: write '--versus 5,' for the one value 5, or a "
       "kind and then the values, as in '--versus reversed 5 ...'"},
      {{"--versus", "-07", "3"},
       "'-07' (--versus) is a number, not a kind: write '--versus -7,' for the one value -7, or "
       "a kind and then the values, as in '--versus reversed -7 ...'"},
      {{"--versus", ",", "5", "3"}, "',' (--versus) holds no values; " + kinds},
      {{"--versus", "", "5", "3"}, "'' (--versus) holds no values; " + kinds},
      {{"5", "--versus"}, "option '--versus' needs a value"},
      {{"--versus", "reversed", "--sweep", "8..16"},
       "--versus cannot be given together with --sweep"},
      {{"--sweep", "8..16", "--handout", "h.html"},
       "--handout cannot be given together with --sweep"},
      {{"--versus", "reversed", "--svg", "p.svg", "5", "3"},
       "--svg draws one run: it cannot be given together with --versus"},
      {{"--versus", "reversed", "--seed", "3", "5", "3"},
       "--seed needs --size, --sweep or --versus shuffled: it seeds generated values or a "
       "shuffle"},
      {{"--order", "up", "5", "3"},
       "'up' (--order) is not an order; the orders are largest-first, smallest-first"},
      {{"--order", "Smallest-first", "5", "3"},
       "'Smallest-first' (--order) is not an order; the orders are largest-first, smallest-first"},
      {{"5", "--order"}, "option '--order' needs a value"},
      {{"--steps", "--versus", asText(sampleValues(1001)), "5"},
       "--steps shows at most 1000 values, not 1001 beside them (--versus)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProgramRun result = explore(c.args);
    EXPECT_EQ(2, result.status);
    EXPECT_EQ("insertion-sort-explore: " + c.error + "\n" + kHint, result.err);
    EXPECT_EQ("", result.out);
  }
  // --seed seeds the shuffle, so there it needs no --size.
  const ProgramRun shuffled =
      explore({"--versus", "shuffled", "--seed", "5489", "5", "3", "9", "1", "7"});
  EXPECT_EQ(0, shuffled.status) << shuffled.err;
  EXPECT_NE(std::string::npos,
            shuffled.out.find("\nBeside it: shuffled by --seed 5489\n\n"
                              "Our original list of numbers (unsorted):\n5, 3, 1, 7, 9, \n"));
}

TEST(ExploreTest, HelpAndVersionGoToStandardOutput) {
  const ProgramRun help = explore({"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_EQ("", help.err);
  EXPECT_NE(
      std::string::npos,
      help.out.find("Usage: insertion-sort-explore [--steps] [--trace|--no-trace] [--svg FILE]\n"
                    "           [--html FILE] [--handout FILE] [--order ORDER]\n"
                    "           [--versus KIND] [--] [VALUE...]\n"
                    "       insertion-sort-explore --size N [--shape SHAPE]"));
  EXPECT_NE(std::string::npos, help.out.find("Values: --size 12 --shape random --seed "));
  EXPECT_NE(std::string::npos, help.out.find("\n" + std::string(kSwapLine) + "\n"));
  EXPECT_NE(std::string::npos,
            help.out.find("Examples:\n  insertion-sort-explore 5 3 9 1 7\n"
                          "  insertion-sort-practice | sed -n 4p | insertion-sort-explore\n"));
  // The shapes are the best, worst and average case, named for each order.
  EXPECT_NE(
      std::string::npos,
      help.out.find("                    random      uniform from 1 to N: the average case\n"
                    "                    descending  N down to 1: largest first the best\n"
                    "                                case, the fewest compares and swaps;\n"
                    "                                smallest first the worst case, the most\n"
                    "                    ascending   1 up to N: largest first the worst\n"
                    "                                case, smallest first the best case\n"
                    "                    equal       N copies of 1: a best case in either "
                    "order\n"))
      << help.out;
  // Every option that takes a value or has a choice says its default.
  const std::vector<std::string> helpLines = lines(help.out);
  for (const std::string option : {"VALUE", "--size", "--shape", "--seed", "--trace", "--steps",
                                   "--svg", "--html", "--handout", "--order", "--versus"}) {
    const auto start = std::find_if(helpLines.begin(), helpLines.end(), [&](const std::string& l) {
      return l.rfind("  " + option + " ", 0) == 0;
    });
    ASSERT_NE(helpLines.end(), start) << option;
    const auto end = std::find_if(start + 1, helpLines.end(), [](const std::string& l) {
      return l.rfind("  -", 0) == 0 || l.empty();
    });
    const bool saysDefault = std::any_of(
        start, end, [](const std::string& l) { return l.find("Default: ") != std::string::npos; });
    EXPECT_TRUE(saysDefault) << option;
  }

  const ProgramRun version = explore({"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_EQ("", version.err);
  // Whether the pages carry the input panel, as the page the program writes shows.
  const ProgramRun page = explore({"--html", "-", "3", "1"});
  ASSERT_EQ(0, page.status) << page.err;
  const bool panel =
      page.out.find(R"(<script type="application/wasm" id="sort-module">)") != std::string::npos;
  EXPECT_EQ(std::string("insertion-sort-explore ") + PROJECT_VERSION +
                " (page input panel: " + (panel ? "yes" : "no") + ")\n",
            version.out);
}

// --handout writes the page --html writes, its data telling it to open as
// its handout; beside the transcript, or in its place with -; a file that
// cannot be written fails the run before any output.
TEST(ExploreTest, TheHandoutIsThePageOpeningAsItPrints) {
  TempFolder folder;
  const std::string handout = folder.file("handout.html");
  const ProgramRun written = explore(withOperands({"--handout", handout}, kWorkedExample));
  ASSERT_EQ(0, written.status) << written.err;
  EXPECT_EQ(explore(withOperands({}, kWorkedExample)).out, written.out);
  const std::string text = readFile(handout);
  const std::string flag = R"("handout":true,)";
  const std::size_t at = text.find(flag);
  ASSERT_NE(std::string::npos, at);
  EXPECT_EQ(explore(withOperands({"--html", "-"}, kWorkedExample)).out,
            text.substr(0, at) + text.substr(at + flag.size()));
  const ProgramRun out = explore(withOperands({"--handout", "-"}, kWorkedExample));
  EXPECT_EQ(0, out.status);
  EXPECT_EQ(text, out.out);

  const std::string missing = folder.file("missing/handout.html");
  const ProgramRun refused = explore({"--steps", "--handout", missing, "3", "1"});
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ("insertion-sort-explore: cannot write '" + missing + "': No such file or directory\n",
            refused.err);
  EXPECT_EQ("", refused.out);
  EXPECT_EQ(std::vector<std::string>{"handout.html"}, folder.names());
}

TEST(ExploreTest, UnwritableOutputFailsWithAReason) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    Output output;
    const char* reason;
  };
  TempFolder folder;
  const std::string picture = folder.file("p.svg");
  const Case cases[] = {
      {"full device", {"3", "1", "2"}, Output::fullDevice, "No space left on device"},
      {"closed", {"3", "1", "2"}, Output::closed, "Bad file descriptor"},
      {"full device, no trace",
       {"--no-trace", "3", "1", "2"},
       Output::fullDevice,
       "No space left on device"},
      {"full device, trace read for the picture",
       {"--svg", picture, "3", "1", "2"},
       Output::fullDevice,
       "No space left on device"},
      {"full device, --help", {"--help"}, Output::fullDevice, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Launch launch;
    launch.args = c.args;
    launch.output = c.output;
    const ProgramRun result = run(kExplore, launch);
    EXPECT_EQ(1, result.status);
    EXPECT_EQ(
        std::string("insertion-sort-explore: cannot write standard output: ") + c.reason + "\n",
        result.err);
  }
}

// Bar heights are ordered as the values are.
void expectBarsOrderedAsValues(const SvgRow& row) {
  for (const SvgBar& x : row.bars) {
    for (const SvgBar& y : row.bars) {
      if (x.value < y.value) {
        EXPECT_LT(x.extent, y.extent) << x.value << " against " << y.value;
      } else if (x.value == y.value) {
        EXPECT_NEAR(x.extent, y.extent, 0.011) << x.value;
      }
    }
  }
}

// 64 values of four kinds, well mixed.
std::vector<int> fewOfSixtyFour() {
  std::vector<int> values(64);
  for (std::size_t k = 0; k < values.size(); ++k) {
    values[k] = static_cast<int>(k * 7 % 11 % 4) + 1;
  }
  return values;
}

// Row `pass` of the picture of sorting `input`: the array after the pass
// (the input for row 0), and from pass 1 on each bar in its role and the
// pass's compares and writes.
void expectRowShowsPass(const SvgRow& row, const std::vector<int>& input, std::size_t pass,
                        SortOrder order = SortOrder::largestFirst) {
  const auto begin = input.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(pass);
  const std::vector<int> after = pass == 0 ? input : arraysAfterPasses(input, order)[pass - 1];
  EXPECT_EQ(after, valuesOf(row));
  if (pass == 0) {
    return;
  }
  // The held value lands after every earlier value at least as large (at
  // most as large, smallest first), and the ones between there and its old
  // place are shifted.
  const bool largestFirst = order == SortOrder::largestFirst;
  const auto landed = static_cast<std::size_t>(std::count_if(
      begin, end, [&](int v) { return largestFirst ? v >= input[pass] : v <= input[pass]; }));
  for (std::size_t k = 0; k < row.bars.size(); ++k) {
    const char* role = "unreached";
    if (k == landed) {
      role = "placed";
    } else if (k < landed) {
      role = "sorted";
    } else if (k <= pass) {
      role = "shifted";
    }
    EXPECT_EQ(role, row.bars[k].role) << "bar " << k;
  }
  EXPECT_EQ(passCounts(input, pass, order), (Counts{row.compares, row.writes}));
}

TEST(ExploreTest, PictureShowsEveryPass) {
  const std::vector<std::vector<int>> inputs = {
      kWorkedExample, {-3, 0, 5, -3, 2, -8, 0}, {-1, -7, -2}, {4, 4, 4}, {9}, fewOfSixtyFour(),
  };
  for (const std::vector<int>& input : inputs) {
    SCOPED_TRACE(testing::PrintToString(input));
    TempFolder folder;
    const std::string path = folder.file("passes.svg");
    writeFile(path, "an earlier picture");
    const ProgramRun result = explore(withOperands({"--svg", path, "--"}, input));
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_EQ("", result.err);
    // The picture changes nothing in the transcript.
    EXPECT_EQ(expectedTranscript(input, input.size() <= 20), result.out);
    EXPECT_EQ(std::vector<std::string>{"passes.svg"}, folder.names());

    const std::string picture = readFile(path);
    EXPECT_NE(std::string::npos, picture.find(">Insertion sort, largest first: ")) << picture;
    const std::vector<SvgRow> rows = readSvgRows(picture);
    ASSERT_EQ(input.size(), rows.size());
    Counts total;
    for (std::size_t pass = 0; pass < rows.size(); ++pass) {
      SCOPED_TRACE("row " + std::to_string(pass));
      EXPECT_EQ(static_cast<int>(pass), rows[pass].pass);
      expectBarsOrderedAsValues(rows[pass]);
      expectRowShowsPass(rows[pass], input, pass);
      total.compares += rows[pass].compares;
      total.writes += rows[pass].writes;
    }
    EXPECT_EQ(expectedCounts(input), total);

    const ProgramRun xmllint = tool(toolPath(XMLLINT_PATH, "libxml2-utils"), {"--noout", path});
    EXPECT_EQ(0, xmllint.status) << xmllint.err;
    EXPECT_EQ("", xmllint.err);
    const ProgramRun rsvg = tool(toolPath(RSVG_CONVERT_PATH, "librsvg2-bin"),
                                 {"--output", folder.file("passes.png"), path});
    EXPECT_EQ(0, rsvg.status) << rsvg.err;
    EXPECT_EQ("", rsvg.err);
    EXPECT_EQ("\x89PNG", readFile(folder.file("passes.png")).substr(0, 4));
  }
}

// Smallest first, the rows replay that order's passes, and the picture's
// words say so.
TEST(ExploreTest, PictureShowsEveryPassSmallestFirst) {
  for (const std::vector<int>& input :
       std::vector<std::vector<int>>{kWorkedExample, {-3, 0, 5, -3, 2, -8, 0}, {4, 4, 4}}) {
    SCOPED_TRACE(testing::PrintToString(input));
    const ProgramRun result =
        explore(withOperands({"--order", "smallest-first", "--svg", "-", "--"}, input));
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_NE(std::string::npos, result.out.find(">Insertion sort, smallest first: "));
    EXPECT_NE(std::string::npos, result.out.find(", smallest first, pass by pass</title>"));
    EXPECT_EQ(std::string::npos, result.out.find("largest first"));
    const std::vector<SvgRow> rows = readSvgRows(result.out);
    ASSERT_EQ(input.size(), rows.size());
    Counts total;
    for (std::size_t pass = 0; pass < rows.size(); ++pass) {
      SCOPED_TRACE("row " + std::to_string(pass));
      expectRowShowsPass(rows[pass], input, pass, SortOrder::smallestFirst);
      total.compares += rows[pass].compares;
      total.writes += rows[pass].writes;
    }
    EXPECT_EQ(expectedCounts(input, SortOrder::smallestFirst), total);
  }
}

TEST(ExploreTest, AFailedPictureLeavesTheEarlierFile) {
  struct Case {
    const char* what;
    mode_t folderMode;        // 0: as it was made
    mode_t fileMode;          // the earlier picture's
    bool unprivileged;        // run as nobody, whom permissions stop
    long long fileSizeLimit;  // the new picture cannot be written whole
    const char* reason;
    bool transcript;  // whether the failure could only show once the picture was written
  };
  const Case cases[] = {
      {"a folder that cannot be written", 0555, 0644, true, -1, "Permission denied", false},
      // As a redirect refuses it, though the folder would let it be replaced.
      {"a file that may not be written", 0777, 0444, true, -1, "Permission denied", false},
      {"a write cut short", 0, 0644, false, 4096, "File too large", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.file("passes.svg");
    writeFile(path, "an earlier picture");
    chmod(path.c_str(), c.fileMode);
    if (c.folderMode != 0) {
      chmod(folder.path().c_str(), c.folderMode);
    }
    Launch launch;
    launch.args = withOperands({"--no-trace", "--svg", path}, kWorkedExample);
    launch.unprivileged = c.unprivileged;
    launch.fileSizeLimit = c.fileSizeLimit;
    const ProgramRun result = run(kExplore, launch);
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("insertion-sort-explore: cannot write '" + path + "': " + c.reason + "\n",
              result.err);
    // A picture found unwritable before the run stops it before any output;
    // one that fails on the way comes after the whole transcript.
    EXPECT_EQ(c.transcript ? expectedTranscript(kWorkedExample, false) : "", result.out);
    EXPECT_EQ("an earlier picture", readFile(path));
    EXPECT_EQ(std::vector<std::string>{"passes.svg"}, folder.names());
  }
}

// Runs the explore program with standard output into a small pipe, reads
// until it has shown something, then ends it by `signal` while it waits to
// write the rest: SIGPIPE by closing the pipe, as `| head` does, the others
// sent to it. Gives the wait status.
int stoppedWhileWriting(const std::vector<std::string>& args, int signal) {
  std::vector<std::string> argStrings = {kExplore};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv(argStrings.size() + 1, nullptr);
  std::transform(argStrings.begin(), argStrings.end(), argv.begin(),
                 [](std::string& arg) { return arg.data(); });
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return -1;
  }
  // The run writes far more than the pipe holds, so it cannot end by itself.
  constexpr int kPipeBytes = 4096;
  fcntl(ends[1], F_SETPIPE_SZ, kPipeBytes);
  const pid_t pid = fork();
  if (pid == 0) {
    // Each signal as a shell leaves it to a command it starts.
    for (const int each : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) {
      std::signal(each, SIG_DFL);
    }
    if (dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO) {
      execv(kExplore, argv.data());
    }
    _exit(127);
  }
  close(ends[1]);
  char buffer[kPipeBytes];
  ssize_t got = 0;
  while ((got = read(ends[0], buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  EXPECT_GT(got, 0) << "the run showed nothing";
  if (signal == SIGPIPE) {
    close(ends[0]);
  } else {
    kill(pid, signal);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (signal != SIGPIPE) {
    close(ends[0]);
  }
  return status;
}

TEST(ExploreTest, ARunEndedBySignalLeavesTheEarlierFilesAndNothingElse) {
  for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempFolder folder;
    writeFile(folder.file("passes.svg"), "an earlier picture");
    const int status =
        stoppedWhileWriting({"--steps", "--svg", folder.file("passes.svg"), "--html",
                             folder.file("steps.html"), "--size", "64", "--shape", "ascending"},
                            signal);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(signal, WTERMSIG(status));
    EXPECT_EQ((std::map<std::string, std::string>{{"passes.svg", "an earlier picture"}}),
              folder.contents());
  }
}

TEST(ExploreTest, APictureThatCannotBeWrittenStopsTheRunFirst) {
  TempFolder folder;
  writeFile(folder.file("plain"), "a file, not a folder");
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {"/nonexistent/x.svg", "'/nonexistent/x.svg': No such file or directory"},
      {folder.file("plain/x.svg"), "'" + folder.file("plain/x.svg") + "': Not a directory"},
      {folder.path(), "'" + folder.path() + "': Is a directory"},
      {"", "'': No such file or directory"},
      // A name that ends in '/' names a folder, there or not, as in a
      // shell's redirect, once the folder to hold it is found.
      {folder.file("new/"), "'" + folder.file("new/") + "': Is a directory"},
      {folder.file("plain/"), "'" + folder.file("plain/") + "': Is a directory"},
      {folder.file("missing/new/"),
       "'" + folder.file("missing/new/") + "': No such file or directory"},
      {folder.file("plain/new/"), "'" + folder.file("plain/new/") + "': Not a directory"},
      // The name is shown, not let act on the terminal.
      {folder.file("missing/a\x1b[2J\n.svg"),
       "'" + folder.file("missing/a\\x1b[2J\\x0a.svg") + "': No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ProgramRun result = explore({"--svg", c.path, "1", "2", "3"});
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("insertion-sort-explore: cannot write " + c.error + "\n", result.err);
    EXPECT_EQ("", result.out);
  }
  EXPECT_EQ(std::vector<std::string>{"plain"}, folder.names());
}

TEST(ExploreTest, PictureToStandardOutputTakesThePlaceOfTheTranscript) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--svg", "-"}, std::vector<std::string>{"--trace", "--svg=-"}}) {
    SCOPED_TRACE(testing::PrintToString(options));
    TempFolder folder;
    Launch launch;
    launch.args = withOperands(options, kWorkedExample);
    const ProgramRun result = explore(launch);
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.err);
    ASSERT_EQ(0U, result.out.find("<?xml ")) << result.out.substr(0, 200);
    const std::vector<SvgRow> rows = readSvgRows(result.out);
    ASSERT_EQ(kWorkedExample.size(), rows.size());
    for (std::size_t pass = 0; pass < rows.size(); ++pass) {
      expectRowShowsPass(rows[pass], kWorkedExample, pass);
    }
    writeFile(folder.file("out.svg"), result.out);
    const ProgramRun xmllint =
        tool(toolPath(XMLLINT_PATH, "libxml2-utils"), {"--noout", folder.file("out.svg")});
    EXPECT_EQ(0, xmllint.status) << xmllint.err;
  }
  // The limit on what a picture shows holds for it too, and a full device fails it.
  const ProgramRun tooMany = explore({"--svg", "-", "--size", "65"});
  EXPECT_EQ(2, tooMany.status);
  EXPECT_EQ(
      "insertion-sort-explore: '-' (--svg) shows at most 64 values, not 65\n" + std::string(kHint),
      tooMany.err);
  Launch full;
  full.args = {"--svg", "-", "3", "1", "2"};
  full.output = Output::fullDevice;
  const ProgramRun failed = explore(full);
  EXPECT_EQ(1, failed.status);
  EXPECT_EQ("insertion-sort-explore: cannot write standard output: No space left on device\n",
            failed.err);
}

}  // namespace
