/*
 * Runs the sort with std::cout diverted into a stream buffer that reads the trace as it is written
 * and turns each pass into a record. Characters are gathered into lines; a pass line takes a
 * reading of the global counters, and the listing line after it completes the record.
 * sortCapturingPasses puts std::cout back before the reader is destroyed, then restores the
 * stream's error state. checkPasses holds the records against the input, the result and the
 * totals.
 */
#include "pass_capture.h"

#include <cstddef>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <utility>

#include "sorting.h"
#include "value_reader.h"

namespace {

// The trace of pass i is the line "after pass #i (i sorted items at left)"
// and then the listing of the array; the counters hold the pass's work by
// the time its first line is written.
constexpr const char* kPassLine = "after pass #";

// No put area is set up, so what std::cout writes arrives through overflow or xsputn at once and
// nothing waits unread in a buffer.
class PassCapture : public std::streambuf {
 public:
  // The counters are not reset here, so their values at construction are the baseline of the first
  // pass; construct this just before sorting.
  PassCapture(std::streambuf* forward, std::vector<int> input)
      : forward_(forward),
        previous_(std::move(input)),
        comparesBefore_(compareCount),
        writesBefore_(swapCount) {}

  [[nodiscard]] std::vector<PassRecord> takePasses() { return std::move(passes_); }
  // A pass line still waiting for its listing when the trace ends counts as unreadable too.
  [[nodiscard]] bool unreadable() const { return unreadable_ || awaitingListing_; }
  [[nodiscard]] bool failed() const { return failed_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    const char ch = traits_type::to_char_type(c);
    if (forward_ != nullptr && traits_type::eq_int_type(forward_->sputc(ch), traits_type::eof())) {
      failed_ = true;
      return traits_type::eof();
    }
    take(ch);
    return c;
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize written = n;
    if (forward_ != nullptr) {
      written = forward_->sputn(s, n);
      failed_ = failed_ || written < n;
    }
    // After a short write only the characters that got through are read, so the records do not run
    // ahead of the output.
    for (std::streamsize k = 0; k < written; ++k) {
      take(s[k]);
    }
    return written;
  }

  int sync() override {
    if (forward_ != nullptr && forward_->pubsync() == -1) {
      failed_ = true;
      return -1;
    }
    return 0;
  }

 private:
  void take(char c) {
    if (c != '\n') {
      line_ += c;
      return;
    }
    lineEnded();
    line_.clear();
  }

  void lineEnded() {
    // This test comes first because the listing is simply the line after a pass line, whatever it
    // holds.
    if (awaitingListing_) {
      awaitingListing_ = false;
      listingEnded();
    } else if (line_.rfind(kPassLine, 0) == 0) {
      // For "after pass #3 (3 sorted items at left)" the rest is "3 (3 sorted items at left)", and
      // cutting at the first space leaves "3".
      const std::string rest = line_.substr(std::char_traits<char>::length(kPassLine));
      const IntParse number = parseInt(rest.substr(0, rest.find(' ')));
      unreadable_ = unreadable_ || number.problem != ReadProblem::none;
      pass_ = number.value;
      compares_ = compareCount;
      writes_ = swapCount;
      awaitingListing_ = true;
    } else if (!line_.empty()) {
      unreadable_ = true;
    }
  }

  void listingEnded() {
    std::istringstream listing(line_);
    ValueReading reading = readValues(listing, previous_.size());
    if (reading.problem != ReadProblem::none || reading.values.size() != previous_.size()) {
      unreadable_ = true;
      return;
    }
    PassRecord record;
    record.pass = pass_;
    // The held value goes down at the first place that changed; where
    // nothing changed, it stayed where it was.
    record.landedAt = pass_;
    // From 3 1 2, pass 1 changes nothing and landedAt stays 1; pass 2 gives 3 2 1, which first
    // differs at index 1, so the held 2 landed there.
    for (std::size_t k = 0; k < reading.values.size(); ++k) {
      if (reading.values[k] != previous_[k]) {
        record.landedAt = static_cast<int>(k);
        break;
      }
    }
    record.compares = static_cast<long long>(compares_) - comparesBefore_;
    record.writes = static_cast<long long>(writes_) - writesBefore_;
    // The next pass is measured from here, so both baselines and previous_ move on together; an
    // unreadable listing returns earlier and leaves all three as they were.
    comparesBefore_ = compares_;
    writesBefore_ = writes_;
    previous_ = reading.values;
    record.after = std::move(reading.values);
    passes_.push_back(std::move(record));
  }

  std::streambuf* forward_;
  std::vector<int> previous_;  // the array before the pass now being traced
  long long comparesBefore_;
  long long writesBefore_;
  std::vector<PassRecord> passes_;
  std::string line_;
  int pass_ = 0;
  int compares_ = 0;
  int writes_ = 0;
  bool awaitingListing_ = false;
  bool unreadable_ = false;
  bool failed_ = false;
};

// Puts std::cout's buffer back however the sort ends.
class CoutRedirect {
 public:
  explicit CoutRedirect(std::streambuf* buffer) : previous_(std::cout.rdbuf(buffer)) {}
  ~CoutRedirect() { std::cout.rdbuf(previous_); }
  CoutRedirect(const CoutRedirect&) = delete;
  CoutRedirect& operator=(const CoutRedirect&) = delete;
  CoutRedirect(CoutRedirect&&) = delete;
  CoutRedirect& operator=(CoutRedirect&&) = delete;

  [[nodiscard]] std::streambuf* previous() const { return previous_; }

 private:
  std::streambuf* previous_;
};

}  // namespace

CapturedSort sortCapturingPasses(std::vector<int>& a, bool showTrace) {
  CapturedSort sort;
  const long long comparesBefore = compareCount;
  const long long writesBefore = swapCount;
  // rdbuf() clears the stream's state, so an earlier failure is kept aside.
  const std::ios::iostate stateBefore = std::cout.rdstate();
  {
    PassCapture capture(showTrace ? std::cout.rdbuf() : nullptr, a);
    // Declared after capture, so it is destroyed first and std::cout never points at a dead
    // buffer. Installing it also clears the stream's state: with an earlier failure still set,
    // std::cout would drop the trace before it reached capture.
    const CoutRedirect redirect(&capture);
    insertionSortDescending(a.data(), static_cast<int>(a.size()), true);
    sort.outputFailed = capture.failed();
    sort.traceUnreadable = capture.unreadable();
    sort.passes = capture.takePasses();
  }
  std::cout.setstate(stateBefore);
  // Putting the old buffer back cleared the badbit that a failed forward had set, so it is set
  // again here.
  if (sort.outputFailed) {
    std::cout.setstate(std::ios::badbit);
  }
  sort.compares = compareCount - comparesBefore;
  sort.writes = swapCount - writesBefore;
  return sort;
}

std::string checkPasses(const std::vector<int>& input, const std::vector<int>& sorted,
                        const CapturedSort& sort) {
  if (sort.traceUnreadable) {
    return "the sort's trace could not be read";
  }
  // Passes start at index 1, so 3 values make 2 passes and 1 value makes none. Empty input is
  // split off because size() - 1 would wrap round.
  const std::size_t expectedPasses = input.empty() ? 0 : input.size() - 1;
  if (sort.passes.size() != expectedPasses) {
    return "the trace shows " + std::to_string(sort.passes.size()) + " passes, not " +
           std::to_string(expectedPasses);
  }
  long long compares = 0;
  long long writes = 0;
  for (std::size_t k = 0; k < sort.passes.size(); ++k) {
    const PassRecord& pass = sort.passes[k];
    if (pass.pass != static_cast<int>(k + 1) || pass.after.size() != input.size()) {
      return "pass " + std::to_string(k + 1) + " is out of place in the trace";
    }
    compares += pass.compares;
    writes += pass.writes;
  }
  if (!sort.passes.empty() && sort.passes.back().after != sorted) {
    return "the last pass does not show the sorted values";
  }
  if (compares != sort.compares || writes != sort.writes) {
    return "the passes' " + std::to_string(compares) + " compares and " + std::to_string(writes) +
           " writes do not add up to the sort's " + std::to_string(sort.compares) + " and " +
           std::to_string(sort.writes);
  }
  return "";
}
