// Sends std::cout into a string while alive, and records where each flush of
// the stream happened, so tests can check that every line is flushed as it ends.
#ifndef STDOUT_CAPTURE_H
#define STDOUT_CAPTURE_H

#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

class StdoutCapture {
 public:
  StdoutCapture() : previous_(std::cout.rdbuf(&buffer_)) {}
  ~StdoutCapture() { std::cout.rdbuf(previous_); }
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  StdoutCapture(StdoutCapture&&) = delete;
  StdoutCapture& operator=(StdoutCapture&&) = delete;

  [[nodiscard]] std::string text() const { return buffer_.str(); }
  // The length of the text at each flush, in order.
  [[nodiscard]] const std::vector<std::size_t>& flushes() const { return buffer_.flushes; }

 private:
  struct FlushRecordingBuffer : std::stringbuf {
    std::vector<std::size_t> flushes;
    int sync() override {
      flushes.push_back(str().size());
      return 0;
    }
  };

  FlushRecordingBuffer buffer_;
  std::streambuf* previous_;
};

#endif  // STDOUT_CAPTURE_H
