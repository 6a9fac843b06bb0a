// When the progress line is drawn, told by a clock the test moves: not
// before the work has run for the time asked, then at most ten times a
// second however often the work asks, and not much less often either.
#include "progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

// A clock that stands still until the test moves it.
struct TestClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<TestClock>;
  static time_point now() { return current; }
  static inline time_point current{};
};

using std::chrono::milliseconds;

TEST(ProgressLineTest, IsDueAfterItsFirstDelayThenAtMostTenTimesASecond) {
  TestClock::current = TestClock::time_point(std::chrono::hours(1));
  const TestClock::time_point start = TestClock::current;
  // Not shown on a terminal: never due, however long the work runs.
  BasicProgressLine<TestClock> hidden(false);
  // Shown, the first line after a second. Its handlers, taken back at its
  // end, are the only change to this process.
  BasicProgressLine<TestClock> line(true, std::chrono::seconds(1));
  std::vector<milliseconds> due;  // the times it was due, from the start
  // The work asks every millisecond, for ten seconds.
  for (int asked = 0; asked <= 10000; ++asked) {
    TestClock::current = start + milliseconds(asked);
    EXPECT_FALSE(hidden.due());
    if (line.due()) {
      due.emplace_back(asked);
      EXPECT_DOUBLE_EQ(asked / 1000.0, line.seconds());
    }
  }
  ASSERT_FALSE(due.empty());
  EXPECT_EQ(milliseconds(1000), due.front());
  for (std::size_t k = 1; k < due.size(); ++k) {
    EXPECT_EQ(milliseconds(100), due[k] - due[k - 1]) << "at " << due[k].count() << " ms";
  }
  EXPECT_EQ(91U, due.size());

  // Asked seldom, it is due at every asking.
  TestClock::current += std::chrono::seconds(5);
  EXPECT_TRUE(line.due());
  TestClock::current += milliseconds(99);
  EXPECT_FALSE(line.due());
  TestClock::current += milliseconds(1);
  EXPECT_TRUE(line.due());
}

}  // namespace
