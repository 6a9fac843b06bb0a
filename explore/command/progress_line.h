// A line of progress on standard error, for work that takes a while: drawn
// only when standard error is a terminal, rewritten in place at most ten
// times a second, and cleared at the end or when SIGINT (Ctrl-C), SIGTERM or
// SIGHUP ends the program, which then ends with that signal's usual status.
// The sweep shows one from its start; a long sort shows one once it has run
// for a second.
#ifndef EXPLORE_PROGRESS_LINE_H
#define EXPLORE_PROGRESS_LINE_H

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

namespace progress_line_detail {

// The line is drawn with write(2), from normal code and from the signal
// handler alike, so its length is all the handler needs to know.
inline volatile std::sig_atomic_t shownLength = 0;

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

inline void writeSpaces(std::size_t count) {
  static const char spaces[] = "                                                                ";
  while (count > 0) {
    const std::size_t chunk = std::min(count, sizeof spaces - 1);
    if (write(STDERR_FILENO, spaces, chunk) < 0 && errno != EINTR) {
      return;
    }
    count -= chunk;
  }
}

inline void writeReturn() {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, "\r", 1);
}

inline void clearShownLine() {
  if (shownLength > 0) {
    writeReturn();
    writeSpaces(static_cast<std::size_t>(shownLength));
    writeReturn();
    shownLength = 0;
  }
}

}  // namespace progress_line_detail

// Clears the line, then lets the signal end the program as it would have
// without a handler, so that the shell sees the usual status of that signal:
// the default is put back and the signal raised again, to be taken as soon
// as the handler returns.
extern "C" inline void clearProgressAndDie(int signal) {
  const int error = errno;
  progress_line_detail::clearShownLine();
  errno = error;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// `Clock` tells the time that due() goes by: the steady clock, or a test's.
template <class Clock = std::chrono::steady_clock>
class BasicProgressLine {
 public:
  // `shown`: whether to draw at all (standard error is a terminal);
  // `firstAfter`: how long the work runs before the line first appears.
  explicit BasicProgressLine(bool shown, std::chrono::milliseconds firstAfter = {})
      : shown_(shown), start_(Clock::now()), firstAfter_(firstAfter) {
    if (!shown_) {
      return;
    }
    for (const int signal : progress_line_detail::kHandledSignals) {
      struct sigaction previous = {};
      sigaction(signal, nullptr, &previous);
      // A signal the program was started ignoring stays ignored.
      if (previous.sa_handler == SIG_IGN) {  // NOLINT(cppcoreguidelines-pro-type-union-access)
        continue;
      }
      struct sigaction action = {};
      action.sa_handler = clearProgressAndDie;  // NOLINT(cppcoreguidelines-pro-type-union-access)
      sigemptyset(&action.sa_mask);
      sigaction(signal, &action, nullptr);
      handled_.push_back(signal);
    }
  }
  ~BasicProgressLine() {
    const int error = errno;
    progress_line_detail::clearShownLine();
    errno = error;
    for (const int signal : handled_) {
      std::signal(signal, SIG_DFL);
    }
  }
  BasicProgressLine(const BasicProgressLine&) = delete;
  BasicProgressLine& operator=(const BasicProgressLine&) = delete;
  BasicProgressLine(BasicProgressLine&&) = delete;
  BasicProgressLine& operator=(BasicProgressLine&&) = delete;

  // Whether a line is to be drawn now: it is shown, the work has run for
  // `firstAfter`, and the last line is a tenth of a second old. When it is,
  // the caller draws one.
  [[nodiscard]] bool due() {
    if (!shown_) {
      return false;
    }
    const typename Clock::time_point now = Clock::now();
    if (drawnOnce_ ? now - lastDrawn_ < kInterval : now - start_ < firstAfter_) {
      return false;
    }
    drawnOnce_ = true;
    lastDrawn_ = now;
    return true;
  }

  // Seconds from the start to the last time due() said yes.
  [[nodiscard]] double seconds() const {
    return std::chrono::duration<double>(lastDrawn_ - start_).count();
  }

  // Writes `text` (one line, no line end) over the line drawn before, if the
  // line is shown. errno is left as it was: it may say why standard output
  // could not be written.
  void draw(const char* text) const {
    if (!shown_) {
      return;
    }
    const int error = errno;
    char line[kLineLength];
    const int length = std::snprintf(line, sizeof line, "\r%s", text);
    if (length <= 0) {
      errno = error;
      return;
    }
    const auto visible = static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)) - 1;
    // The length is recorded before the line is written: a signal that comes
    // in between then clears at least what the terminal shows.
    const auto before = static_cast<std::size_t>(progress_line_detail::shownLength);
    progress_line_detail::shownLength = static_cast<std::sig_atomic_t>(std::max(before, visible));
    std::atomic_signal_fence(std::memory_order_seq_cst);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, visible + 1);
    // Spaces over what is left of a longer line before.
    if (before > visible) {
      progress_line_detail::writeSpaces(before - visible);
    }
    errno = error;
  }

  // How long the text of one line may be.
  static constexpr std::size_t kLineLength = 128;

 private:
  static constexpr std::chrono::milliseconds kInterval{100};
  bool shown_;
  bool drawnOnce_ = false;
  typename Clock::time_point start_;
  std::chrono::milliseconds firstAfter_;
  typename Clock::time_point lastDrawn_;
  std::vector<int> handled_;
};

using ProgressLine = BasicProgressLine<>;

#endif  // EXPLORE_PROGRESS_LINE_H
