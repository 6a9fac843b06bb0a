// How a whole run of one program compares with another's: both are started
// back to back, in alternating order, for many rounds, with their output
// going to /dev/null, and the median of the per-round time ratios is
// reported (the machine may be shared, so single runs are noisy).
//
//   startup-compare [--rounds R] PROGRAM REFERENCE
//
// Before timing, both are run within one second of the clock and must print
// the same transcript, so that the comparison is of like with like.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ, with _GNU_SOURCE as g++ and clang++ define it

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "median.h"

namespace {

// Runs `path` with its standard output on `fd`; returns its exit status or -1.
int runTo(const char* path, int fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
  char* argv[] = {const_cast<char*>(path), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "startup-compare: cannot start %s: %s\n", path, std::strerror(spawned));
    return -1;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

std::string transcriptOf(const char* path) {
  char name[] = "/tmp/startup-compare-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) {
    return {};
  }
  unlink(name);
  std::string text;
  if (runTo(path, fd) == 0) {
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n = 0; (n = read(fd, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return text;
}

bool sameTranscript(const char* program, const char* reference) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const std::string a = transcriptOf(program);
    const std::string b = transcriptOf(reference);
    if (std::time(nullptr) == before) {
      return !a.empty() && a == b;
    }
  }
  return false;
}

double secondsToRun(const char* path, int devNull) {
  const auto start = std::chrono::steady_clock::now();
  if (runTo(path, devNull) != 0) {
    std::fprintf(stderr, "startup-compare: %s failed\n", path);
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 1000;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--rounds") == 0) {
    rounds = std::atoi(argv[2]);
    first = 3;
  }
  if (argc - first != 2 || rounds < 1) {
    std::fprintf(stderr, "usage: startup-compare [--rounds R] PROGRAM REFERENCE\n");
    return 2;
  }
  const char* program = argv[first];
  const char* reference = argv[first + 1];
  if (!sameTranscript(program, reference)) {
    std::fprintf(stderr, "startup-compare: %s and %s do not print the same transcript\n", program,
                 reference);
    return 1;
  }

  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::vector<double> programTimes;
  std::vector<double> referenceTimes;
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    double programSeconds = 0;
    double referenceSeconds = 0;
    if (round % 2 == 0) {
      programSeconds = secondsToRun(program, devNull);
      referenceSeconds = secondsToRun(reference, devNull);
    } else {
      referenceSeconds = secondsToRun(reference, devNull);
      programSeconds = secondsToRun(program, devNull);
    }
    programTimes.push_back(programSeconds);
    referenceTimes.push_back(referenceSeconds);
    ratios.push_back(programSeconds / referenceSeconds);
  }
  close(devNull);
  std::printf("%d paired runs, medians: program %.0f us, reference %.0f us, ratio %.3f\n", rounds,
              median(programTimes) * 1e6, median(referenceTimes) * 1e6, median(ratios));
  return 0;
}
