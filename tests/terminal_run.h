// Runs a built program with standard error (and input) on a new
// pseudo-terminal, as a person at a terminal runs it, and reads back what the
// terminal showed: for the progress lines that the program draws there and
// clears, and for Ctrl-C typed while it works.
#ifndef TERMINAL_RUN_H
#define TERMINAL_RUN_H

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "program_run.h"

// A run with standard error (and input) on a terminal, standard output to a
// file, as a person at a terminal runs `... > table.txt`.
struct TerminalRun {
  int waitStatus = 0;
  std::string terminal;  // all the program wrote to the terminal
  std::string out;
};

// How a run on a terminal is started and watched: the signals it starts
// ignoring, as a script's background job (`cmd &`) starts ignoring SIGINT
// and `trap '' HUP` makes a command ignore SIGHUP; and what is done once the
// terminal has shown the text `after` (given the run's process and the
// typing side of the terminal).
struct TerminalWatch {
  std::vector<int> ignoring;
  std::string after;
  std::function<void(pid_t run, int typing)> act;
};

// Runs `program` with `args` on a new terminal, as `watch` says.
inline TerminalRun runOnTerminal(const char* program, const std::vector<std::string>& args,
                                 const TerminalWatch& watch) {
  TerminalRun result;
  const TempFile out;
  const std::vector<std::string> argStrings = commandLine(program, args);
  const std::vector<char*> argv = pointers(argStrings);
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // As a shell at a terminal starts a command, whatever this process was
    // started with (a script's background job ignores SIGINT, and the
    // program keeps a signal it was started ignoring ignored), but for
    // those the watch says.
    for (const int signal : {SIGINT, SIGHUP}) {
      std::signal(signal, SIG_DFL);
    }
    for (const int signal : watch.ignoring) {
      std::signal(signal, SIG_IGN);
    }
    if (dup2(out.fd(), STDOUT_FILENO) == STDOUT_FILENO) {
      execv(program, argv.data());
    }
    _exit(127);
  }
  if (pid < 0) {
    ADD_FAILURE() << "forkpty: " << std::strerror(errno);
    return result;
  }
  // Typed characters are not echoed, so the terminal shows only the program's
  // output. NOFLSH: a terminal that flushes its output when Ctrl-C sends the
  // signal may flush the program's first words after it too (the clearing of
  // the line, 1 run in about 2000 here), which the program cannot prevent.
  termios settings = {};
  if (tcgetattr(terminal, &settings) == 0) {
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    settings.c_lflag |= static_cast<tcflag_t>(NOFLSH);
    tcsetattr(terminal, TCSANOW, &settings);
  }
  bool acted = !watch.act;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;  // EIO: the program has closed the terminal
    }
    result.terminal.append(buffer, static_cast<std::size_t>(got));
    if (!acted && result.terminal.find(watch.after) != std::string::npos) {
      watch.act(pid, terminal);
      acted = true;
    }
  }
  waitForChild(pid, result.waitStatus);
  close(terminal);
  result.out = out.contents();
  return result;
}

// Runs `program` with `args` on a new terminal; with `interruptAfter` set,
// types Ctrl-C once the terminal has shown that text.
inline TerminalRun runOnTerminal(const char* program, const std::vector<std::string>& args,
                                 const std::string& interruptAfter = "") {
  TerminalWatch watch;
  if (!interruptAfter.empty()) {
    watch.after = interruptAfter;
    watch.act = [](pid_t, int typing) {
      const char ctrlC = '\x03';
      EXPECT_EQ(1, write(typing, &ctrlC, 1)) << std::strerror(errno);
    };
  }
  return runOnTerminal(program, args, watch);
}

// What a terminal shows after `text`: each carriage return goes back to the
// start of the line, and what follows writes over what was there.
inline std::vector<std::string> screen(const std::string& text) {
  std::vector<std::string> shown(1);
  std::size_t column = 0;
  for (const char c : text) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      shown.emplace_back();
      column = 0;
    } else {
      std::string& line = shown.back();
      if (column < line.size()) {
        line[column] = c;
      } else {
        line += c;
      }
      ++column;
    }
  }
  for (std::string& line : shown) {
    line.erase(line.find_last_not_of(' ') + 1);
  }
  return shown;
}

#endif  // TERMINAL_RUN_H
