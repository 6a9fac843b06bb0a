// The program as a user meets it: the built executable, run in a child
// process, its whole transcript read back and checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "count_oracle.h"
#include "program_run.h"
#include "transcript_text.h"

namespace {

// The program as built for users.
constexpr const char* kProgram = PROGRAM_PATH;
// The program with a sort that reverses its result.
constexpr const char* kMissortingProgram = MISSORTING_PROGRAM_PATH;

const std::vector<int> kWorkedExample = {7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8};

// The settings that preload `module` into the program.
std::vector<std::string> preloading(const char* module, const std::string& setting) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {
      std::string("LD_PRELOAD=") + module, setting,
      // A sanitized build insists on its runtime coming first.
      std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"};
}

// Runs the program on a chosen draw: the preloaded stand-in for rand() returns
// numbers whose remainders by 12 are the draw less one.
ProgramRun runWithDraw(const std::vector<int>& draw, const char* program = kProgram,
                       long long fileSizeLimit = -1) {
  std::string numbers;
  for (std::size_t i = 0; i < draw.size(); ++i) {
    numbers +=
        (i == 0 ? "" : ",") + std::to_string(12 * (1000 + static_cast<int>(i)) + draw[i] - 1);
  }
  Launch launch;
  launch.extraEnv = preloading(SCRIPTED_RAND_PATH, "SCRIPTED_RAND=" + numbers);
  launch.fileSizeLimit = fileSizeLimit;
  return run(program, launch);
}

// The whole transcript for a draw whose sort listed `listedAfter`, with the
// counts of the draw's sort.
std::string expectedTranscript(const std::vector<int>& draw, const std::vector<int>& listedAfter) {
  const Counts counts = expectedCounts(draw);
  return "Insertion Sort - Descending (Practice) \n"
         "\n"
         "Our original list of numbers (unsorted):\n" +
         listing(draw) +
         "\n"
         "Our Insertion Sorted numbers:\n" +
         listing(listedAfter) +
         "\n"
         "Results:\n"
         "Number of elements (N) = 12\n"
         "Log(N) = 3.58496\n"
         "NLog(N) = 43.0196\n"
         "N^2 = 144\n"
         "(N-1)^2 = 121\n"
         "N(N-1)/2 = 66\n"
         "Number of compares = " +
         std::to_string(counts.compares) +
         "\n"
         "Number of swaps = " +
         std::to_string(counts.writes) + "\n";
}

// The whole transcript for a draw, built from the draw alone.
std::string expectedTranscript(const std::vector<int>& draw) {
  std::vector<int> sorted = draw;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  return expectedTranscript(draw, sorted);
}

TEST(ProgramTest, WorkedExampleGivesItsTranscriptByteForByte) {
  const std::vector<int> draw = kWorkedExample;
  // Written out by hand, not built: the other tests' expectedTranscript() is
  // held to this too.
  const std::string transcript =
      "Insertion Sort - Descending (Practice) \n"
      "\n"
      "Our original list of numbers (unsorted):\n"
      "7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8, \n"
      "\n"
      "Our Insertion Sorted numbers:\n"
      "12, 12, 10, 9, 8, 7, 7, 5, 3, 3, 2, 1, \n"
      "\n"
      "Results:\n"
      "Number of elements (N) = 12\n"
      "Log(N) = 3.58496\n"
      "NLog(N) = 43.0196\n"
      "N^2 = 144\n"
      "(N-1)^2 = 121\n"
      "N(N-1)/2 = 66\n"
      "Number of compares = 43\n"
      "Number of swaps = 41\n";
  const ProgramRun result = runWithDraw(draw);
  EXPECT_EQ(transcript, result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ(transcript, expectedTranscript(draw));
}

TEST(ProgramTest, ChosenDrawsGiveTheirTranscripts) {
  struct Case {
    const char* what;
    std::vector<int> draw;
    Counts counts;
  };
  const Case cases[] = {
      {"mixed", {5, 3, 9, 1, 7, 2, 12, 8, 4, 6, 11, 10}, {52, 52}},
      {"all equal", {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, {11, 0}},
      {"already in order", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {11, 0}},
      {"increasing, the most work", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {66, 77}},
      {"repeats in every position", {1, 1, 2, 2, 1, 1, 2, 2, 12, 1, 12, 1}, {38, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.counts, expectedCounts(c.draw));
    const ProgramRun result = runWithDraw(c.draw);
    EXPECT_EQ(expectedTranscript(c.draw), result.out);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(0, result.status);
  }
}

TEST(ProgramTest, SeedIsTheClocksSeconds) {
  // Far from now, so that the real clock cannot pass for the stand-in.
  const std::time_t secondsCases[] = {1000000000, 2000000000};
  std::vector<std::vector<int>> draws;
  for (const std::time_t seconds : secondsCases) {
    SCOPED_TRACE(testing::Message() << "time() = " << seconds);
    // The C library's own draw for a generator seeded with those seconds.
    std::srand(static_cast<unsigned>(seconds));
    std::vector<int> draw(12);
    std::generate(draw.begin(), draw.end(), [] { return std::rand() % 12 + 1; });
    Launch launch;
    launch.extraEnv = preloading(FIXED_TIME_PATH, "FIXED_TIME=" + std::to_string(seconds));
    const ProgramRun result = run(kProgram, launch);
    EXPECT_EQ(expectedTranscript(draw), result.out);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(0, result.status);
    draws.push_back(draw);
  }
  // Else a seed that ignores the clock could give both transcripts.
  EXPECT_NE(draws[0], draws[1]);
}

TEST(ProgramTest, ArrayLeftOutOfOrderEndsWithTheErrorLineAndStatusZero) {
  std::vector<int> reversed = kWorkedExample;
  std::sort(reversed.begin(), reversed.end());
  const ProgramRun result = runWithDraw(kWorkedExample, kMissortingProgram);
  EXPECT_EQ(expectedTranscript(kWorkedExample, reversed) +
                "\n"
                " ***** ERROR: it looks like that array is not in descending order!\n",
            result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0, result.status);
}

TEST(ProgramTest, RunPrintsTheTranscriptOfItsOwnDraw) {
  const ProgramRun result = run(kProgram, Launch());
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("", result.err);
  const std::vector<std::string> printed = lines(result.out);
  ASSERT_EQ(17U, printed.size()) << result.out;
  const std::vector<int> draw = parseListing(printed[3]);
  ASSERT_EQ(12U, draw.size()) << printed[3];
  for (const int value : draw) {
    EXPECT_TRUE(value >= 1 && value <= 12) << value;
  }
  const std::vector<int> sorted = parseListing(printed[6]);
  EXPECT_TRUE(std::is_permutation(draw.begin(), draw.end(), sorted.begin(), sorted.end()));
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), std::greater<>()));
  // Line by line, against the transcript that draw must give.
  EXPECT_EQ(lines(expectedTranscript(draw)), printed);
  EXPECT_EQ(expectedTranscript(draw), result.out);
}

TEST(ProgramTest, ArgumentsAreIgnoredAndOneSecondGivesOneDraw) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const ProgramRun plain = run(kProgram, Launch());
    Launch launch;
    launch.args = {"--help", "-n", "100", ""};
    const ProgramRun withArguments = run(kProgram, launch);
    if (std::time(nullptr) != before) {
      continue;  // the clock moved on between the runs: they may draw differently
    }
    EXPECT_EQ(0, withArguments.status);
    EXPECT_EQ("", withArguments.err);
    EXPECT_EQ(plain.out, withArguments.out);
    return;
  }
  FAIL() << "could not start two runs within one second";
}

TEST(ProgramTest, UnwritableOutputFailsWithAReason) {
  struct Case {
    const char* what;
    Output output;
    const char* reason;
  };
  const Case cases[] = {
      {"full device", Output::fullDevice, "No space left on device"},
      {"closed", Output::closed, "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Launch launch;
    launch.output = c.output;
    const ProgramRun result = run(kProgram, launch);
    EXPECT_EQ(1, result.status);
    EXPECT_EQ(
        std::string("insertion-sort-practice: cannot write standard output: ") + c.reason + "\n",
        result.err);
  }
}

TEST(ProgramTest, OutputFailingPartwayFailsWithAReason) {
  const std::string transcript = expectedTranscript(kWorkedExample);
  struct Case {
    const char* what;
    std::size_t limit;  // the bytes the output file may grow to
  };
  const Case cases[] = {
      {"inside the last line", transcript.size() - 3},
      {"at a line's first byte", transcript.find("\nResults:")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun result =
        runWithDraw(kWorkedExample, kProgram, static_cast<long long>(c.limit));
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("insertion-sort-practice: cannot write standard output: File too large\n",
              result.err);
    EXPECT_EQ(transcript.substr(0, c.limit), result.out);
  }
}

}  // namespace
