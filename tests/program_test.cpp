// The program as a user meets it: the built executable, run in a child
// process, its whole transcript read back and checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>  // environ, with _GNU_SOURCE as g++ and clang++ define it

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "count_oracle.h"

namespace {

enum class Output { captured, fullDevice, closed };

struct ProgramRun {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary file that is removed when the object goes.
class TempFile {
 public:
  TempFile() : path_(testing::TempDir() + "program-test-XXXXXX") {
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) {
      ADD_FAILURE() << "mkstemp: " << std::strerror(errno);
      return;
    }
    // The child gets this file only where its spawn actions put it.
    fcntl(fd_, F_SETFD, FD_CLOEXEC);
  }
  ~TempFile() {
    if (fd_ >= 0) {
      close(fd_);
      unlink(path_.c_str());
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  TempFile(TempFile&&) = delete;
  TempFile& operator=(TempFile&&) = delete;

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] std::string contents() const { return readFile(path_); }

 private:
  std::string path_;
  int fd_ = -1;
};

// The environment of this process with `extra` (NAME=value) set on top.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting = *entry;
    const std::string name = setting.substr(0, setting.find('=') + 1);
    const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
      return e.compare(0, name.size(), name) == 0;
    });
    if (!replaced) {
      env.push_back(setting);
    }
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The program as built for users.
constexpr const char* kProgram = PROGRAM_PATH;
// The same object code linked against the shared C library, which lets a
// stand-in for rand() be preloaded; the program itself is linked statically.
constexpr const char* kDynamicProgram = DYNAMIC_PROGRAM_PATH;
// The dynamically linked program with a sort that reverses its result.
constexpr const char* kMissortingProgram = MISSORTING_PROGRAM_PATH;

const std::vector<int> kWorkedExample = {7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8};

// In the child, between fork() and exec: only async-signal-safe calls. Sets up
// the descriptors and the limit, then becomes the program; if it cannot, it
// sends errno down `report` and exits.
[[noreturn]] void becomeProgram(const char* program, char* const argv[], char* const envp[],
                                Output output, rlim_t outputLimit, int outFd, int errFd,
                                int report) {
  bool ready = dup2(errFd, STDERR_FILENO) == STDERR_FILENO;
  switch (output) {
    case Output::captured:
      ready = ready && dup2(outFd, STDOUT_FILENO) == STDOUT_FILENO;
      break;
    case Output::fullDevice: {
      const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
      ready = ready && full >= 0 && dup2(full, STDOUT_FILENO) == STDOUT_FILENO;
      break;
    }
    case Output::closed:
      close(STDOUT_FILENO);
      break;
  }
  if (outputLimit != RLIM_INFINITY) {
    // A write past the limit then fails with EFBIG instead of killing the program.
    const rlimit limit = {outputLimit, outputLimit};
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ready =
        ready && setrlimit(RLIMIT_FSIZE, &limit) == 0 && sigaction(SIGXFSZ, &ignore, nullptr) == 0;
  }
  if (ready) {
    execve(program, argv, envp);
  }
  const int error = errno;
  [[maybe_unused]] const ssize_t sent = write(report, &error, sizeof error);
  _exit(127);
}

// Runs `program` with `args` and this process's environment plus `extraEnv`,
// standard output going where `output` says. A limit on the output makes
// every file the program writes stop growing at that many bytes.
ProgramRun runProgram(const char* program, const std::vector<std::string>& args, Output output,
                      const std::vector<std::string>& extraEnv = {},
                      rlim_t outputLimit = RLIM_INFINITY) {
  const TempFile out;
  const TempFile err;
  std::vector<std::string> argStrings = {program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  const std::vector<std::string> envStrings = environmentWith(extraEnv);
  auto pointers = [](const std::vector<std::string>& strings) {
    std::vector<char*> result(strings.size() + 1, nullptr);
    std::transform(strings.begin(), strings.end(), result.begin(),
                   [](const std::string& s) { return const_cast<char*>(s.c_str()); });
    return result;
  };
  const std::vector<char*> argv = pointers(argStrings);
  const std::vector<char*> envp = pointers(envStrings);

  ProgramRun run;
  // Closed by a successful exec: a read that finds nothing means the program started.
  int report[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return run;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    becomeProgram(program, argv.data(), envp.data(), output, outputLimit, out.fd(), err.fd(),
                  report[1]);
  }
  close(report[1]);
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    close(report[0]);
    return run;
  }
  int startError = 0;
  ssize_t got = 0;
  while ((got = read(report[0], &startError, sizeof startError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got > 0) {
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(startError);
  } else if (got < 0) {
    ADD_FAILURE() << "cannot tell whether " << program << " started: " << std::strerror(errno);
  }

  int wait = 0;
  pid_t waited = 0;
  while ((waited = waitpid(pid, &wait, 0)) < 0 && errno == EINTR) {
  }
  // A child that was never reaped has no status to read (with SIGCHLD ignored,
  // the kernel reaps it instead): that is no run that exited 0.
  if (waited < 0) {
    ADD_FAILURE() << "cannot wait for " << program << ": " << std::strerror(errno);
  } else if (got == 0) {
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  }
  run.out = out.contents();
  run.err = err.contents();
  return run;
}

// The settings that preload `module` into the dynamically linked program.
std::vector<std::string> preloading(const char* module, const std::string& setting) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {
      std::string("LD_PRELOAD=") + module, setting,
      // A sanitized build insists on its runtime coming first.
      std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"};
}

// Runs a dynamically linked build of the program on a chosen draw: the
// preloaded stand-in for rand() returns numbers whose remainders by 12 are the
// draw less one.
ProgramRun runWithDraw(const std::vector<int>& draw, const char* program = kDynamicProgram,
                       rlim_t outputLimit = RLIM_INFINITY) {
  std::string numbers;
  for (std::size_t i = 0; i < draw.size(); ++i) {
    numbers +=
        (i == 0 ? "" : ",") + std::to_string(12 * (1000 + static_cast<int>(i)) + draw[i] - 1);
  }
  return runProgram(program, {}, Output::captured,
                    preloading(SCRIPTED_RAND_PATH, "SCRIPTED_RAND=" + numbers), outputLimit);
}

std::string listing(const std::vector<int>& values) {
  std::string line;
  for (const int value : values) {
    line += std::to_string(value) + ", ";
  }
  return line + "\n";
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

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    result.push_back(line);
  }
  return result;
}

// The values of a listing line such as "7, 3, 12, "; empty if it is not one.
std::vector<int> parseListing(const std::string& line) {
  std::vector<int> values;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t comma = line.find(", ", pos);
    if (comma == std::string::npos || comma == pos) {
      return {};
    }
    values.push_back(std::stoi(line.substr(pos, comma - pos)));
    pos = comma + 2;
  }
  return values;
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
  const ProgramRun run = runWithDraw(draw);
  EXPECT_EQ(transcript, run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0, run.status);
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
    const ProgramRun run = runWithDraw(c.draw);
    EXPECT_EQ(expectedTranscript(c.draw), run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(0, run.status);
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
    const ProgramRun run =
        runProgram(kDynamicProgram, {}, Output::captured,
                   preloading(FIXED_TIME_PATH, "FIXED_TIME=" + std::to_string(seconds)));
    EXPECT_EQ(expectedTranscript(draw), run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(0, run.status);
    draws.push_back(draw);
  }
  // Else a seed that ignores the clock could give both transcripts.
  EXPECT_NE(draws[0], draws[1]);
}

TEST(ProgramTest, ArrayLeftOutOfOrderEndsWithTheErrorLineAndStatusZero) {
  std::vector<int> reversed = kWorkedExample;
  std::sort(reversed.begin(), reversed.end());
  const ProgramRun run = runWithDraw(kWorkedExample, kMissortingProgram);
  EXPECT_EQ(expectedTranscript(kWorkedExample, reversed) +
                "\n"
                " ***** ERROR: it looks like that array is not in descending order!\n",
            run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0, run.status);
}

TEST(ProgramTest, RunPrintsTheTranscriptOfItsOwnDraw) {
  const ProgramRun run = runProgram(kProgram, {}, Output::captured);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  const std::vector<std::string> printed = lines(run.out);
  ASSERT_EQ(17U, printed.size()) << run.out;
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
  EXPECT_EQ(expectedTranscript(draw), run.out);
}

TEST(ProgramTest, ArgumentsAreIgnoredAndOneSecondGivesOneDraw) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const ProgramRun plain = runProgram(kProgram, {}, Output::captured);
    const ProgramRun withArguments =
        runProgram(kProgram, {"--help", "-n", "100", ""}, Output::captured);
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
    const ProgramRun run = runProgram(kProgram, {}, c.output);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(
        std::string("insertion-sort-practice: cannot write standard output: ") + c.reason + "\n",
        run.err);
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
    const ProgramRun run = runWithDraw(kWorkedExample, kDynamicProgram, c.limit);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("insertion-sort-practice: cannot write standard output: File too large\n", run.err);
    EXPECT_EQ(transcript.substr(0, c.limit), run.out);
  }
}

}  // namespace
