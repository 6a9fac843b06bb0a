// How a whole run of one program compares with others': all are started one
// after another, in an order that rotates every round, for many rounds, with
// their output going to /dev/null, and the median of the per-round time
// ratios against each reference is reported (the machine may be shared, so
// single runs are noisy). Beside the times it reports two things that go into
// them: the minor page faults of each run (the child's getrusage, through
// wait4) and the size of each file. (Not the child's peak resident memory: a
// child started by posix_spawn shares our memory until it execs, and the
// kernel carries that peak over into its count.)
//
//   startup-compare [--rounds R] PROGRAM REFERENCE...
//
// Before timing, each reference is run within one second of the clock of the
// program and must print the same transcript, so that the comparison is of
// like with like.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>  // environ, with _GNU_SOURCE as g++ and clang++ define it

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "median.h"

namespace {

struct Run {
  int status = -1;  // the exit status, or -1
  double seconds = 0;
  long minorFaults = 0;
};

// Runs `path` with its standard output on `fd` and waits for it.
Run runTo(const char* path, int fd) {
  Run run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
  char* argv[] = {const_cast<char*>(path), nullptr};
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "startup-compare: cannot start %s: %s\n", path, std::strerror(spawned));
    return run;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status)) {
    return run;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WEXITSTATUS(status);
  run.minorFaults = usage.ru_minflt;
  return run;
}

std::string transcriptOf(const char* path) {
  char name[] = "/tmp/startup-compare-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) {
    return {};
  }
  unlink(name);
  std::string text;
  if (runTo(path, fd).status == 0) {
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

long fileSize(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

struct Runs {
  const char* path;
  std::vector<double> seconds;
  std::vector<double> minorFaults;
  std::vector<double> ratios;  // the program's time over this one's, per round
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 1000;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--rounds") == 0) {
    rounds = std::atoi(argv[2]);
    first = 3;
  }
  if (argc - first < 2 || rounds < 1) {
    std::fprintf(stderr, "usage: startup-compare [--rounds R] PROGRAM REFERENCE...\n");
    return 2;
  }
  std::vector<Runs> all;
  for (int k = first; k < argc; ++k) {
    all.push_back(Runs{argv[k], {}, {}, {}});
  }
  for (std::size_t k = 1; k < all.size(); ++k) {
    if (!sameTranscript(all[0].path, all[k].path)) {
      std::fprintf(stderr, "startup-compare: %s and %s do not print the same transcript\n",
                   all[0].path, all[k].path);
      return 1;
    }
  }

  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (int round = 0; round < rounds; ++round) {
    // Each takes every place in the order equally often.
    for (std::size_t step = 0; step < all.size(); ++step) {
      const std::size_t k = (step + static_cast<std::size_t>(round)) % all.size();
      const Run run = runTo(all[k].path, devNull);
      if (run.status != 0) {
        std::fprintf(stderr, "startup-compare: %s failed\n", all[k].path);
        return 1;
      }
      all[k].seconds.push_back(run.seconds);
      all[k].minorFaults.push_back(static_cast<double>(run.minorFaults));
    }
    for (std::size_t k = 1; k < all.size(); ++k) {
      all[k].ratios.push_back(all[0].seconds.back() / all[k].seconds.back());
    }
  }
  close(devNull);

  std::printf("%d rounds, medians (the ratio is the program's time over the reference's):\n",
              rounds);
  for (const Runs& runs : all) {
    std::printf("  %-40s %5.0f us  %4.0f minor faults  %8ld bytes", runs.path,
                median(runs.seconds) * 1e6, median(runs.minorFaults), fileSize(runs.path));
    if (runs.ratios.empty()) {
      std::printf("  (the program)\n");
    } else {
      std::printf("  ratio %.3f\n", median(runs.ratios));
    }
  }
  return 0;
}
