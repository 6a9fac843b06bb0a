// How insertion-sort-explore writes its files, as a user meets it: a signal
// while a file is written takes effect once the file is whole (SIGKILL, which
// nothing holds, leaves the earlier file and nothing else), a signal the run
// was started ignoring stays ignored, the file is on the disk before it takes
// its name, and a link into /proc leads to the open file it stands for. Each
// runs on file systems with unnamed files (O_TMPFILE) and, through a seccomp
// filter that refuses them as a file system without them would, without.
// strace makes the signal come at the moment the file is being written.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "atomic_file.h"
#include "program_run.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kExplore = EXPLORE_PATH;
const std::string earlierFile = "an earlier file\n";
const std::vector<std::string> values = {"5", "3", "9", "1", "7"};

// A seccomp filter under which open() and openat() refuse O_TMPFILE with
// EOPNOTSUPP, as on a file system without unnamed files. Built before fork(),
// installed in the child.
class UnnamedFilesRefused {
 public:
  UnnamedFilesRefused() {
    constexpr auto kTmpfile = static_cast<std::uint32_t>(O_TMPFILE & ~O_DIRECTORY);
    const auto statement = [](unsigned code, std::uint32_t k) {
      return sock_filter{static_cast<std::uint16_t>(code), 0, 0, k};
    };
    const auto jump = [](std::uint32_t k, std::uint8_t ifSo, std::uint8_t ifNot) {
      return sock_filter{BPF_JMP | BPF_JEQ | BPF_K, ifSo, ifNot, k};
    };
    const auto load = [&](std::size_t offset) {
      return statement(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(offset));
    };
    // The flags are the third argument of openat() and the second of open();
    // on a little-endian machine, the low word of each comes first.
    filter_ = {
        load(offsetof(seccomp_data, arch)),
        jump(kArch, 0, 9),
        load(offsetof(seccomp_data, nr)),
        jump(__NR_openat, 0, 2),
        load(offsetof(seccomp_data, args[2])),
        statement(BPF_JMP | BPF_JA, 2),
        jump(kOpen, 0, 4),
        load(offsetof(seccomp_data, args[1])),
        statement(BPF_ALU | BPF_AND | BPF_K, kTmpfile),
        jump(kTmpfile, 0, 1),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    program_ = {static_cast<unsigned short>(filter_.size()), filter_.data()};
  }
  // In the child: only system calls.
  [[nodiscard]] bool install() const {
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program_) == 0;
  }

 private:
#if defined(__x86_64__)
  static constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
  static constexpr std::uint32_t kOpen = __NR_open;
#elif defined(__aarch64__)
  static constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
  static constexpr std::uint32_t kOpen = __NR_openat;  // no open(): openat() again
#else
#error "the filter knows the system calls of x86-64 and AArch64 only"
#endif
  std::vector<sock_filter> filter_;
  sock_fprog program_{};
};

enum class Files { unnamed, namedOnly };

std::string nameOf(Files files) {
  return files == Files::unnamed ? "with unnamed files" : "without unnamed files";
}

// A run of the explore program and how it is started.
struct Start {
  std::vector<std::string> args;
  // A program the explore program runs under, with its arguments (strace).
  std::vector<std::string> wrapper;
  Files files = Files::unnamed;
  int standardOutput = -1;    // a descriptor of ours, or -1 for a pipe read back
  int descriptor3 = -1;       // given to the run as descriptor 3 where >= 0
  std::vector<int> ignoring;  // signals it starts ignoring, as under nohup
  bool asNobody = false;      // when the tests run as root
  rlim_t fileSizeLimit = RLIM_INFINITY;
  std::string namedPipe;  // read while the run goes on, where not empty
  // Called with the run's process once the first bytes are in the named
  // pipe, before any is read: the run is then inside its write.
  std::function<void(pid_t)> whileWritingThePipe;
};

struct Ended {
  int waitStatus = -1;
  std::string out;  // with standard output a pipe
  std::string err;
  std::string fromPipe;  // what came through Start::namedPipe
};

// Reads what is there into `into`; false at the end, or where nothing is
// there of a descriptor that does not wait (errno EAGAIN then).
bool readSome(int fd, std::string& into) {
  char buffer[65536];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  if (got > 0) {
    into.append(buffer, static_cast<std::size_t>(got));
  }
  return got > 0;
}

// The exit status of a run that exited, else -1.
int exitStatus(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

// In the child, between fork() and exec: only system calls.
[[noreturn]] void becomeTheRun(const Start& start, int out, int err, bool dropRoot,
                               const UnnamedFilesRefused& refusal, char* const argv[],
                               char* const envp[]) {
  bool ready = dup2(out, STDOUT_FILENO) == STDOUT_FILENO &&
               dup2(err, STDERR_FILENO) == STDERR_FILENO &&
               (start.descriptor3 < 0 || dup2(start.descriptor3, 3) == 3);
  // dup2() of a descriptor onto itself keeps its close-on-exec.
  ready = ready && (start.descriptor3 != 3 || fcntl(3, F_SETFD, 0) == 0);
  sigset_t none;
  sigemptyset(&none);
  ready = ready && sigprocmask(SIG_SETMASK, &none, nullptr) == 0;
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  for (const int signal : start.ignoring) {
    ready = ready && sigaction(signal, &ignore, nullptr) == 0;
  }
  const rlimit noCore = {0, 0};
  const rlimit size = {start.fileSizeLimit, start.fileSizeLimit};
  ready = ready && setrlimit(RLIMIT_CORE, &noCore) == 0 && setrlimit(RLIMIT_FSIZE, &size) == 0;
  if (dropRoot) {
    constexpr uid_t kNobody = 65534;
    ready = ready && setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
  }
  if (start.files == Files::namedOnly) {
    ready = ready && refusal.install();
  }
  if (ready) {
    execve(argv[0], argv, envp);
  }
  _exit(127);
}

// Reads all that is there of a descriptor that does not wait into `into`:
// false at its end of file (for a named pipe, its writer gone and nothing
// left) or on an error, true while more may come.
bool readWhatIsThere(int fd, std::string& into) {
  for (;;) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return got < 0 && errno == EAGAIN;
    }
  }
}

// Reads standard error (and standard output, where it is a pipe) to the end
// of the run, and the named pipe meanwhile, which the run may wait on. The
// pipe is read on every event, data or hangup, up to its end of file, never
// left before: a run blocked writing into it would wait for ever. Its reader
// is open before the run starts, and the kernel tells no hangup of a named
// pipe that no writer has opened yet.
void readToTheEnd(const Start& start, pid_t pid, int out, int err, int pipe, Ended& ended) {
  bool outOpen = out >= 0;
  bool errOpen = true;
  bool pipeOpen = pipe >= 0;
  const auto readFromThePipe = [&](short events) {
    if (ended.fromPipe.empty() && (events & POLLIN) != 0 && start.whileWritingThePipe) {
      start.whileWritingThePipe(pid);
    }
    return readWhatIsThere(pipe, ended.fromPipe);
  };
  while (outOpen || errOpen) {
    std::array<pollfd, 3> watched = {{{errOpen ? err : -1, POLLIN, 0},
                                      {outOpen ? out : -1, POLLIN, 0},
                                      {pipeOpen ? pipe : -1, POLLIN, 0}}};
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      return;
    }
    if (watched[0].revents != 0) {
      errOpen = readSome(err, ended.err);
    }
    if (watched[1].revents != 0) {
      outOpen = readSome(out, ended.out);
    }
    if (watched[2].revents != 0) {
      pipeOpen = readFromThePipe(watched[2].revents);
    }
  }
  // Whatever the run wrote to the named pipe before it ended.
  if (pipeOpen) {
    readWhatIsThere(pipe, ended.fromPipe);
  }
}

Ended run(const Start& start) {
  Ended ended;
  const UnnamedFilesRefused refusal;
  std::optional<ReachableCopy> copy;
  const bool dropRoot = start.asNobody && geteuid() == 0;
  if (dropRoot) {
    copy.emplace(kExplore);
  }
  std::vector<std::string> argStrings = start.wrapper;
  argStrings.push_back(copy ? copy->path() : kExplore);
  argStrings.insert(argStrings.end(), start.args.begin(), start.args.end());
  const std::vector<char*> argv = pointers(argStrings);
  // LeakSanitizer cannot run under ptrace.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> envStrings = environmentWith(
      {std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0"});
  const std::vector<char*> envp = pointers(envStrings);

  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return ended;
  }
  Descriptor pipeReader;
  if (!start.namedPipe.empty()) {
    // Open before the run, so that the run's open finds its reader; as
    // small as a pipe can be, so that the run waits inside its write.
    pipeReader = Descriptor(open(start.namedPipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    EXPECT_GE(pipeReader.get(), 0) << std::strerror(errno);
    fcntl(pipeReader.get(), F_SETPIPE_SZ, 4096);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    becomeTheRun(start, start.standardOutput >= 0 ? start.standardOutput : out[1], err[1], dropRoot,
                 refusal, argv.data(), envp.data());
  }
  close(out[1]);
  close(err[1]);
  const Descriptor outReader(out[0]);
  const Descriptor errReader(err[0]);
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return ended;
  }
  readToTheEnd(start, pid, start.standardOutput < 0 ? outReader.get() : -1, errReader.get(),
               pipeReader.get(), ended);
  while (waitpid(pid, &ended.waitStatus, 0) < 0 && errno == EINTR) {
  }
  return ended;
}

// The picture of the values, as the explore program's own output shows it.
std::string pictureOf(const std::vector<std::string>& operands) {
  Start start;
  start.args = {"--svg", "-"};
  start.args.insert(start.args.end(), operands.begin(), operands.end());
  const Ended ended = run(start);
  EXPECT_EQ(0, ended.waitStatus) << ended.err;
  EXPECT_EQ(0U, ended.out.find("<?xml ")) << ended.out.substr(0, 100);
  return ended.out;
}

std::vector<std::string> withValues(std::vector<std::string> options) {
  options.insert(options.end(), values.begin(), values.end());
  return options;
}

#ifdef STRACE_PATH
// strace with the signal `signal` sent at the flush to disk of the new
// file, while it is being written and has no place yet, and its log in `log`.
std::vector<std::string> signalAtFlush(int signal, const std::string& log) {
  return {STRACE_PATH, "-f",          "-o", log,
          "-e",        "trace=fsync", "-e", "inject=fsync:signal=" + std::to_string(signal)};
}

TEST(ExploreFilesTest, ASignalWhileAFileIsWrittenEndsTheRunOnceTheFileIsWhole) {
  const std::string picture = pictureOf(values);
  for (const Files files : {Files::unnamed, Files::namedOnly}) {
    for (const int signal :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGUSR1, SIGALRM}) {
      SCOPED_TRACE(nameOf(files) + ", " + strsignal(signal));
      const TempFolder folder;
      writeFile(folder.file("passes.svg"), earlierFile);
      Start start;
      start.wrapper = signalAtFlush(signal, "/dev/null");
      start.args = withValues({"--no-trace", "--svg", folder.file("passes.svg")});
      start.files = files;
      const Ended ended = run(start);
      ASSERT_TRUE(WIFSIGNALED(ended.waitStatus)) << ended.waitStatus << ": " << ended.err;
      EXPECT_EQ(signal, WTERMSIG(ended.waitStatus));
      EXPECT_EQ((std::map<std::string, std::string>{{"passes.svg", picture}}), folder.contents());
    }
  }
}

TEST(ExploreFilesTest, SigkillWhileAFileIsWrittenLeavesTheEarlierFileAndNothingElse) {
  for (const bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "replacing a file" : "a new file");
    const TempFolder folder;
    if (earlier) {
      writeFile(folder.file("passes.svg"), earlierFile);
    }
    const auto before = folder.contents();
    Start start;
    start.wrapper = signalAtFlush(SIGKILL, "/dev/null");
    start.args = withValues({"--no-trace", "--svg", folder.file("passes.svg")});
    const Ended ended = run(start);
    ASSERT_TRUE(WIFSIGNALED(ended.waitStatus)) << ended.waitStatus << ": " << ended.err;
    EXPECT_EQ(SIGKILL, WTERMSIG(ended.waitStatus));
    EXPECT_EQ(before, folder.contents());
  }
}

// As under nohup, or after `trap '' INT` in a script.
TEST(ExploreFilesTest, ASignalTheRunWasStartedIgnoringStaysIgnoredWhileItWrites) {
  const std::string picture = pictureOf(values);
  for (const Files files : {Files::unnamed, Files::namedOnly}) {
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
      SCOPED_TRACE(nameOf(files) + ", " + strsignal(signal));
      const TempFolder folder;
      writeFile(folder.file("passes.svg"), earlierFile);
      Start start;
      start.wrapper = signalAtFlush(signal, "/dev/null");
      start.args = withValues({"--no-trace", "--svg", folder.file("passes.svg")});
      start.files = files;
      start.ignoring = {signal};
      const Ended ended = run(start);
      EXPECT_EQ(0, ended.waitStatus) << ended.err;
      EXPECT_EQ((std::map<std::string, std::string>{{"passes.svg", picture}}), folder.contents());
    }
  }
}

// The log of strace -y, line by line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The text of `line` after the first `from` up to the next `to` (from the
// end of `from` where `to` is empty); empty where there is no `from`.
std::string after(const std::string& line, const std::string& from, char to) {
  const std::size_t start = line.find(from);
  if (start == std::string::npos) {
    return "";
  }
  const std::size_t begin = start + from.size();
  return line.substr(begin, line.find(to, begin) - begin);
}

// Whether the log shows the new file flushed to disk (fsync or fdatasync)
// before it is given a name: linked from /proc/self/fd/N after a flush of N,
// renamed from a temporary name after a flush of the file of that name, or,
// written in place, flushed as `target` with no name given at all. Lines as
// strace -y writes them: `fsync(4</folder/#123 (deleted)>) = 0`.
std::string flushedBeforeNamed(const std::vector<std::string>& log, const std::string& target) {
  std::map<std::string, std::string> flushed;  // descriptor, and its path
  for (const std::string& line : log) {
    const std::size_t end = line.rfind("= 0");
    if (end == std::string::npos || end + 3 != line.size()) {
      continue;  // failed or unfinished
    }
    const std::string call = line.substr(line.find_first_not_of("0123456789 "));
    if (call.rfind("fsync(", 0) == 0 || call.rfind("fdatasync(", 0) == 0) {
      flushed[after(call, "(", '<')] = after(call, "<", '>');
    } else if (call.rfind("linkat(", 0) == 0) {
      const std::string fd = after(call, "\"/proc/self/fd/", '"');
      return flushed.count(fd) > 0 ? "" : "linked before it was flushed: " + line;
    } else if (call.rfind("rename", 0) == 0) {
      const std::string from = fs::path(after(call, "\"", '"')).filename();
      for (const auto& [fd, path] : flushed) {
        if (fs::path(path).filename() == from) {
          return "";
        }
      }
      return "renamed before it was flushed: " + line;
    }
  }
  for (const auto& [fd, path] : flushed) {
    if (fs::path(path) == fs::weakly_canonical(target)) {
      return "";
    }
  }
  return "never flushed";
}

TEST(ExploreFilesTest, TheFileIsOnTheDiskBeforeItTakesItsName) {
  struct Case {
    const char* what;
    Files files;
    bool earlier;
    bool inLockedFolder;  // which nobody may not write, written in place
  };
  const std::string picture = pictureOf(values);
  const Case cases[] = {
      {"a new file", Files::unnamed, false, false},
      {"replacing a file", Files::unnamed, true, false},
      {"a new file, without unnamed files", Files::namedOnly, false, false},
      {"replacing a file, without unnamed files", Files::namedOnly, true, false},
      {"in place, in a folder the user may not write", Files::unnamed, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    fs::permissions(folder.path(), fs::perms::all);
    const std::string target = folder.file("passes.svg");
    if (c.earlier) {
      writeFile(target, earlierFile);
      fs::permissions(target, fs::perms::all);
    }
    if (c.inLockedFolder) {
      fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    }
    // strace runs as the run does, nobody too.
    const TempFolder logs;
    fs::permissions(logs.path(), fs::perms::all);
    const std::string log = logs.file("strace.log");
    Start start;
    start.wrapper = {STRACE_PATH,
                     "-f",
                     "-y",
                     "-o",
                     log,
                     "-e",
                     "trace=fsync,fdatasync,linkat,renameat,renameat2,rename"};
    start.args = withValues({"--no-trace", "--svg", target});
    start.files = c.files;
    start.asNobody = c.inLockedFolder;
    const Ended ended = run(start);
    EXPECT_EQ(0, ended.waitStatus) << ended.err;
    EXPECT_EQ(picture, readFile(target));
    const std::string problem = flushedBeforeNamed(linesOf(readFile(log)), target);
    EXPECT_EQ("", problem) << readFile(log);
  }
}
#endif  // STRACE_PATH

// A file past the limit of `ulimit -f` ends the run by SIGXFSZ, as it ends a
// shell's redirect, once the part written is gone.
TEST(ExploreFilesTest, AFileTooLargeForUlimitEndsTheRunAndIsGone) {
  for (const Files files : {Files::unnamed, Files::namedOnly}) {
    SCOPED_TRACE(nameOf(files));
    const TempFolder folder;
    writeFile(folder.file("passes.svg"), earlierFile);
    Start start;
    start.args = {"--no-trace", "--svg", folder.file("passes.svg"), "--size", "64"};
    start.files = files;
    start.fileSizeLimit = 4096;
    const Ended ended = run(start);
    ASSERT_TRUE(WIFSIGNALED(ended.waitStatus)) << ended.waitStatus << ": " << ended.err;
    EXPECT_EQ(SIGXFSZ, WTERMSIG(ended.waitStatus));
    EXPECT_EQ((std::map<std::string, std::string>{{"passes.svg", earlierFile}}), folder.contents());
  }
}

// Starts the run `start` says with standard output and error to /dev/null,
// kills it with SIGKILL after `delay`, and waits for it.
void killAfter(const Start& start, std::chrono::microseconds delay) {
  const UnnamedFilesRefused refusal;
  std::vector<std::string> argStrings = {kExplore};
  argStrings.insert(argStrings.end(), start.args.begin(), start.args.end());
  const std::vector<char*> argv = pointers(argStrings);
  const std::vector<std::string> envStrings = environmentWith({});
  const std::vector<char*> envp = pointers(envStrings);
  const Descriptor null(open("/dev/null", O_WRONLY | O_CLOEXEC));
  const pid_t pid = fork();
  if (pid == 0) {
    becomeTheRun(start, null.get(), null.get(), false, refusal, argv.data(), envp.data());
  }
  ASSERT_GT(pid, 0) << "fork: " << std::strerror(errno);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// SIGKILL at the wrong moment leaves a temporary file (without unnamed
// files, at any moment while the file is written); the next run that writes
// into the folder removes it. The moments are drawn over a run's length, so
// that some runs end before they write and some as they write; whichever,
// what the folder holds at the end is the test.
TEST(ExploreFilesTest, TheNextRunRemovesTheTemporaryFilesOfRunsKilledMeanwhile) {
  const std::string picture = pictureOf(values);
  const TempFolder folder;
  const std::string target = folder.file("passes.svg");
  writeFile(target, earlierFile);
  Start start;
  start.args = withValues({"--no-trace", "--svg", target});
  start.files = Files::namedOnly;
#ifdef STRACE_PATH
  // At least one run is killed while it writes its temporary file.
  Start atFlush = start;
  atFlush.wrapper = signalAtFlush(SIGKILL, "/dev/null");
  run(atFlush);
  EXPECT_EQ(2U, folder.names().size()) << "no temporary file left to remove";
#endif
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(0, run(start).waitStatus);
  const auto oneRun = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - began);
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 draw(seed);
  std::uniform_int_distribution<long long> moment(0, oneRun.count() * 3 / 2);
  int leaving = 0;  // runs that left a temporary file of their own
  std::set<std::string> seen = {"passes.svg"};
  for (int killed = 0; killed < 150; ++killed) {
    start.files = killed % 3 == 0 ? Files::unnamed : Files::namedOnly;
    killAfter(start, std::chrono::microseconds(moment(draw)));
    for (const std::string& name : folder.names()) {
      leaving += seen.insert(name).second ? 1 : 0;
    }
  }
  RecordProperty("killed runs that left a temporary file", leaving);
  const std::size_t left = folder.names().size() - 1;

  start.files = Files::unnamed;
  const Ended ended = run(start);
  EXPECT_EQ(0, ended.waitStatus) << ended.err;
  EXPECT_EQ((std::map<std::string, std::string>{{"passes.svg", picture}}), folder.contents())
      << left << " left by the last of the killed runs, " << leaving << " by any";
}

// /dev/stdout is a link to /proc/self/fd/1, which stands for whatever
// standard output is: a pipe here, whose link reads "pipe:[1234]".
TEST(ExploreFilesTest, ALinkToStandardOutputWritesIntoItAfterTheTranscript) {
  Start plain;
  plain.args = withValues({"--no-trace"});
  const std::string transcript = run(plain).out;
  ASSERT_NE("", transcript);
  const std::string picture = pictureOf(values);
  for (const char* link : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(link);
    Start start;
    start.args = withValues({"--no-trace", "--svg", link});
    const Ended ended = run(start);
    EXPECT_EQ(0, ended.waitStatus);
    EXPECT_EQ("", ended.err);
    EXPECT_EQ(transcript + picture, ended.out);
  }
  // Both files into the one pipe: refused as any two outputs to one file.
  Start both;
  both.args = withValues({"--svg", "/dev/stdout", "--html", "/dev/fd/1"});
  const Ended ended = run(both);
  EXPECT_EQ(2, exitStatus(ended.waitStatus));
  EXPECT_EQ(
      "insertion-sort-explore: --svg '/dev/stdout' and --html '/dev/fd/1' lead to one file\n"
      "Try 'insertion-sort-explore --help' for more information.\n",
      ended.err);
  EXPECT_EQ("", ended.out);
}

// The signals among INT, TERM, HUP and QUIT that a process's
// /proc/PID/status shows in the mask `field` (SigBlk, SigIgn), by name.
std::string signalMask(pid_t pid, const std::string& field) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line) && line.compare(0, field.size() + 1, field + ":") != 0) {
  }
  const unsigned long long mask = std::stoull(line.substr(field.size() + 1), nullptr, 16);
  std::string names;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if ((mask >> (signal - 1) & 1U) != 0) {
      names += (names.empty() ? "" : " ") + std::string(strsignal(signal));
    }
  }
  return names;
}

TEST(ExploreFilesTest, ANamedPipeOrADeviceIsWrittenStraightAndStays) {
  const std::string picture = pictureOf(values);
  const TempFolder folder;
  const std::string pipe = folder.file("pipe");
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  Start toPipe;
  toPipe.args = withValues({"--no-trace", "--svg", pipe});
  toPipe.namedPipe = pipe;
  const Ended piped = run(toPipe);
  EXPECT_EQ(0, piped.waitStatus) << piped.err;
  EXPECT_EQ(picture, piped.fromPipe);
  EXPECT_EQ((std::map<std::string, std::string>{{"pipe", "?"}}), folder.contents());

  // The run waits for its reader inside the write, which holds back no
  // signal: Ctrl-C ends a run whose pipe nobody reads. One it was started
  // ignoring stays ignored.
  Start watched = toPipe;
  watched.args = {"--no-trace", "--svg", pipe, "--size", "64"};
  watched.ignoring = {SIGHUP};
  std::string held;
  std::string ignored;
  watched.whileWritingThePipe = [&](pid_t pid) {
    held = signalMask(pid, "SigBlk");
    ignored = signalMask(pid, "SigIgn");
  };
  const Ended waited = run(watched);
  EXPECT_EQ(0, waited.waitStatus) << waited.err;
  EXPECT_EQ(0U, waited.fromPipe.find("<?xml ")) << waited.fromPipe.substr(0, 100);
  EXPECT_EQ("", held) << "held back while writing into the pipe";
  EXPECT_EQ(strsignal(SIGHUP), ignored);

  Start toNull;
  toNull.args = withValues({"--no-trace", "--svg", "/dev/null"});
  const Ended nulled = run(toNull);
  EXPECT_EQ(0, nulled.waitStatus) << nulled.err;
  EXPECT_EQ("", nulled.err);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A file that has lost its name is still the open file /proc/self/fd/N
// stands for, whose link reads "/folder/name (deleted)": no file of that
// name is made.
TEST(ExploreFilesTest, ALinkToADeletedFileLeadsToThatFileAndMakesNoOther) {
  const std::string picture = pictureOf(values);
  const TempFolder folder;
  const std::string name = folder.file("deleted.svg");
  const Descriptor deleted(open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  ASSERT_GE(deleted.get(), 0);
  ASSERT_EQ(0, unlink(name.c_str()));

  Start start;
  start.args = withValues({"--no-trace", "--svg", "/proc/self/fd/3"});
  start.descriptor3 = deleted.get();
  const Ended ended = run(start);
  EXPECT_EQ(0, ended.waitStatus) << ended.err;
  EXPECT_EQ(readFile("/proc/self/fd/" + std::to_string(deleted.get())), picture);
  EXPECT_TRUE(folder.names().empty()) << folder.names().front();

  // Standard output that deleted file: the picture would go where the
  // transcript goes.
  Start intoOutput;
  intoOutput.args = withValues({"--svg", "/dev/stdout"});
  intoOutput.standardOutput = deleted.get();
  const Ended refused = run(intoOutput);
  EXPECT_EQ(2, exitStatus(refused.waitStatus));
  EXPECT_EQ(
      "insertion-sort-explore: --svg '/dev/stdout' leads to the file standard output goes to\n"
      "Try 'insertion-sort-explore --help' for more information.\n",
      refused.err);
  EXPECT_TRUE(folder.names().empty()) << folder.names().front();
}

// AtomicFile in a child process under the filter that refuses unnamed
// files; what `work` returns comes back through a pipe.
std::string withoutUnnamedFiles(const std::function<std::string()>& work) {
  const UnnamedFilesRefused refusal;
  int channel[2] = {-1, -1};
  if (pipe(channel) != 0) {
    return std::string("pipe: ") + std::strerror(errno);
  }
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const std::string said = refusal.install() ? work() : "cannot install the filter";
    const bool sent =
        write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  std::string said;
  while (readSome(channel[0], said)) {
  }
  close(channel[0]);
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(0, status) << "the child did not report";
  return said;
}

std::string namesIn(const TempFolder& folder) {
  std::string names;
  for (const std::string& name : folder.names()) {
    names += (names.empty() ? "" : " ") + name;
  }
  return names;
}

TEST(WithoutUnnamedFilesTest, ATemporaryFileBesideTheTargetIsRemovedUnlessRenamedIntoPlace) {
  const TempFolder folder;
  const std::string target = folder.file("picture.svg");
  writeFile(target, earlierFile);
  ASSERT_EQ(0, chmod(target.c_str(), 0640));

  // Beside the file, under a short name of its own that says whose it is
  // (the process's id), and locked while it is written; the file is untouched.
  const std::string said = withoutUnnamedFiles([&] {
    AtomicFile file;
    std::string problem = file.create(target);
    if (!problem.empty()) {
      return problem;
    }
    const Descriptor temporary(open(folder.file(folder.names().front()).c_str(), O_RDONLY));
    if (flock(temporary.get(), LOCK_EX | LOCK_NB) == 0) {
      return std::string("not locked");
    }
    return std::to_string(getpid()) + " " + namesIn(folder);
  });
  const std::string maker = said.substr(0, said.find(' '));
  const std::string names = said.substr(maker.size() + 1);
  const std::string prefix = ".insertion-sort-explore-" + maker + "-";
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  ASSERT_EQ(prefix.size() + 6 + std::string(" picture.svg").size(), names.size()) << said;
  EXPECT_EQ(prefix, names.substr(0, prefix.size()));
  EXPECT_EQ(std::string::npos, names.substr(prefix.size(), 6).find_first_not_of(letters));
  EXPECT_EQ(" picture.svg", names.substr(prefix.size() + 6));
  EXPECT_EQ((std::map<std::string, std::string>{{"picture.svg", earlierFile}}), folder.contents());
  EXPECT_EQ("", withoutUnnamedFiles([&] { return checkWritable(target); }));
  EXPECT_EQ("", withoutUnnamedFiles([&] { return checkWritable(folder.file("new.svg")); }));
  EXPECT_EQ((std::map<std::string, std::string>{{"picture.svg", earlierFile}}), folder.contents());

  EXPECT_EQ("", withoutUnnamedFiles([&] { return writeFileWhole(target, "<svg/>\n"); }));
  EXPECT_EQ((std::map<std::string, std::string>{{"picture.svg", "<svg/>\n"}}), folder.contents());
  struct stat status {};
  ASSERT_EQ(0, stat(target.c_str(), &status));
  EXPECT_EQ(mode_t{0640}, status.st_mode & 07777);
}

}  // namespace
