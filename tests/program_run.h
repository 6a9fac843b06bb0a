// Runs a built program in a child process, the way the end-to-end tests meet
// it: chosen arguments, environment and standard input (bytes in a file or
// a pipe, a file or folder of the caller's, or a terminal), standard output
// captured or made unwritable, and its whole output read back.
#ifndef PROGRAM_RUN_H
#define PROGRAM_RUN_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>  // environ, with _GNU_SOURCE as g++ and clang++ define it

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>  // posix_openpt, grantpt, unlockpt, ptsname
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "explore/command/descriptor.h"
#include "test_support.h"

enum class Output { captured, fullDevice, closed };

// Where standard input comes from: `input`'s bytes in a file or through a
// pipe, the file or folder at `inputPath`, or a pseudo-terminal that was
// typed `input` and then the key that ends the input (Ctrl-D).
enum class Input { file, pipe, path, terminal };

struct Launch {
  std::vector<std::string> args;
  std::vector<std::string> extraEnv;  // NAME=value, set on top of this process's environment
  std::string input;                  // standard input
  Input inputFrom = Input::file;
  std::string inputPath;
  Output output = Output::captured;
  // Runs the program as nobody when the tests run as root, whom permissions
  // do not stop.
  bool unprivileged = false;
  long long fileSizeLimit = -1;  // bytes any file may grow to; -1 for no limit
};

struct ProgramRun {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
  long long inputRead = -1;  // with Input::file, how many bytes of it the program read
};

// A temporary file that is removed when the object goes.
class TempFile {
 public:
  TempFile() : path_(testing::TempDir() + "program-run-XXXXXX") {
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) {
      ADD_FAILURE() << "mkstemp: " << std::strerror(errno);
      return;
    }
    // The child gets this file only where it is put.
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
inline std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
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

// The strings of the argument vector that runs `program` with `args`.
inline std::vector<std::string> commandLine(const std::string& program,
                                            const std::vector<std::string>& args) {
  std::vector<std::string> strings = {program};
  strings.insert(strings.end(), args.begin(), args.end());
  return strings;
}

// What exec takes for `strings`: a pointer to each, then a null pointer. Good
// while `strings` lives.
inline std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> result(strings.size() + 1, nullptr);
  std::transform(strings.begin(), strings.end(), result.begin(),
                 [](const std::string& s) { return const_cast<char*>(s.c_str()); });
  return result;
}

// Waits for the child `pid` to end, again when a signal interrupts the wait:
// what waitpid() last returned, its status in `status`.
inline pid_t waitForChild(pid_t pid, int& status) {
  pid_t waited = 0;
  while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  return waited;
}

// The descriptors and settings the child takes on before it becomes the program.
struct ChildSetup {
  int inFd;
  int outFd;
  int errFd;
  Output output;
  long long fileSizeLimit;
  bool dropRoot;
};

// In the child, between fork() and exec: only async-signal-safe calls. Sets up
// the descriptors, the limit and the user, then becomes the program; if it
// cannot, it sends errno down `report` and exits.
[[noreturn]] inline void becomeProgram(const char* program, char* const argv[], char* const envp[],
                                       const ChildSetup& setup, int report) {
  bool ready = dup2(setup.inFd, STDIN_FILENO) == STDIN_FILENO &&
               dup2(setup.errFd, STDERR_FILENO) == STDERR_FILENO;
  switch (setup.output) {
    case Output::captured:
      ready = ready && dup2(setup.outFd, STDOUT_FILENO) == STDOUT_FILENO;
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
  if (setup.fileSizeLimit >= 0) {
    // A write past the limit then fails with EFBIG instead of killing the program.
    const auto bytes = static_cast<rlim_t>(setup.fileSizeLimit);
    const rlimit limit = {bytes, bytes};
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ready =
        ready && setrlimit(RLIMIT_FSIZE, &limit) == 0 && sigaction(SIGXFSZ, &ignore, nullptr) == 0;
  }
  if (setup.dropRoot) {
    constexpr uid_t kNobody = 65534;
    ready = ready && setgid(kNobody) == 0 && setuid(kNobody) == 0;
  }
  if (ready) {
    execve(program, argv, envp);
  }
  const int error = errno;
  [[maybe_unused]] const ssize_t sent = write(report, &error, sizeof error);
  _exit(127);
}

// A copy of a program in a fresh folder that every user may enter: run as
// nobody, the program may not be able to reach the build folder (a clone
// under /root, say). Removed when the object goes.
class ReachableCopy {
 public:
  explicit ReachableCopy(const std::string& program) {
    namespace fs = std::filesystem;
    const fs::perms everyone = fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec;
    std::error_code error;
    const fs::path copy = fs::path(folder_.path()) / fs::path(program).filename();
    fs::permissions(folder_.path(), everyone, error);
    if (!error) {
      fs::copy_file(program, copy, error);
    }
    if (!error) {
      fs::permissions(copy, everyone, error);
    }
    if (error) {
      ADD_FAILURE() << "cannot copy " << program << " to " << folder_.path() << ": "
                    << error.message();
      return;
    }
    path_ = copy.string();
  }

  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  TempFolder folder_;
  std::string path_;
};

// A pseudo-terminal for a child's standard input, with what the user typed
// waiting on it. The typing side stays open while the object lives: once it
// closes, reading the terminal fails.
struct TypedTerminal {
  Descriptor typing;
  Descriptor terminal;
};

inline TypedTerminal typedTerminal(const std::string& typed) {
  TypedTerminal pty;
  pty.typing = Descriptor(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  const int typing = pty.typing.get();
  const char* name =
      typing >= 0 && grantpt(typing) == 0 && unlockpt(typing) == 0 ? ptsname(typing) : nullptr;
  if (name != nullptr) {
    pty.terminal = Descriptor(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  }
  termios settings{};
  if (pty.terminal.get() < 0 || tcgetattr(pty.terminal.get(), &settings) != 0) {
    ADD_FAILURE() << "cannot open a pseudo-terminal: " << std::strerror(errno);
    return pty;
  }
  // At the start of a line, the end-of-file key ends the input.
  const std::string keys = typed + static_cast<char>(settings.c_cc[VEOF]);
  if (write(typing, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    ADD_FAILURE() << "cannot type on the pseudo-terminal: " << std::strerror(errno);
  }
  return pty;
}

// A file or folder opened for reading.
inline Descriptor openedFile(const std::string& path) {
  Descriptor opened(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (opened.get() < 0) {
    ADD_FAILURE() << "cannot open " << path << ": " << std::strerror(errno);
  }
  return opened;
}

// The reading end of a pipe that holds `bytes` (at most what a pipe holds,
// 64 KiB on Linux) and whose writing end is closed: the reader gets the
// bytes, then the end.
inline Descriptor filledPipe(const std::string& bytes) {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return Descriptor();
  }
  Descriptor reading(ends[0]);
  const Descriptor writing(ends[1]);
  if (write(writing.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    ADD_FAILURE() << "cannot fill the pipe: " << std::strerror(errno);
  }
  return reading;
}

// Runs `program` as `launch` says and waits for it. Anything that keeps the
// run from being watched whole (the program did not start, or its end could
// not be waited for) fails the test and leaves the status at -1.
inline ProgramRun run(const std::string& program, const Launch& launch) {
  const TempFile in;
  const TempFile out;
  const TempFile err;
  int inFd = in.fd();
  TypedTerminal terminal;
  Descriptor given;  // standard input from a file or a pipe
  if (launch.inputFrom == Input::terminal) {
    terminal = typedTerminal(launch.input);
    inFd = terminal.terminal.get();
  } else if (launch.inputFrom == Input::path) {
    given = openedFile(launch.inputPath);
    inFd = given.get();
  } else if (launch.inputFrom == Input::pipe) {
    given = filledPipe(launch.input);
    inFd = given.get();
  } else if (write(in.fd(), launch.input.data(), launch.input.size()) !=
                 static_cast<ssize_t>(launch.input.size()) ||
             lseek(in.fd(), 0, SEEK_SET) != 0) {
    ADD_FAILURE() << "cannot prepare standard input: " << std::strerror(errno);
  }
  const std::vector<std::string> argStrings = commandLine(program, launch.args);
  const std::vector<std::string> envStrings = environmentWith(launch.extraEnv);
  const std::vector<char*> argv = pointers(argStrings);
  const std::vector<char*> envp = pointers(envStrings);
  const ChildSetup setup = {inFd,
                            out.fd(),
                            err.fd(),
                            launch.output,
                            launch.fileSizeLimit,
                            launch.unprivileged && geteuid() == 0};
  std::optional<ReachableCopy> copy;
  if (setup.dropRoot) {
    copy.emplace(program);
  }
  const char* executable = copy ? copy->path().c_str() : program.c_str();

  ProgramRun result;
  // Closed by a successful exec: a read that finds nothing means the program started.
  int report[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return result;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    becomeProgram(executable, argv.data(), envp.data(), setup, report[1]);
  }
  close(report[1]);
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    close(report[0]);
    return result;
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
  const pid_t waited = waitForChild(pid, wait);
  // A child that was never reaped has no status to read (with SIGCHLD ignored,
  // the kernel reaps it instead): that is no run that exited 0.
  if (waited < 0) {
    ADD_FAILURE() << "cannot wait for " << program << ": " << std::strerror(errno);
  } else if (got == 0) {
    result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  }
  result.out = out.contents();
  result.err = err.contents();
  // The child read through the same open file, so its offset is where the program stopped.
  if (launch.inputFrom == Input::file) {
    result.inputRead = lseek(in.fd(), 0, SEEK_CUR);
  }
  return result;
}

#endif  // PROGRAM_RUN_H
