/*
 * A stand-in for the C library's clock_gettime(), for tests only: preload it
 * (LD_PRELOAD) and the monotonic clock runs 20 times as fast as the real one
 * from its first reading on, so that a program that waits for a second of
 * work (the explorer's progress line) finds it after 50 ms, however quickly
 * the machine does the work. Every other clock is the real one.
 */
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

enum { kHurry = 20 };

static long long nanoseconds(const struct timespec* t) {
  return (long long)t->tv_sec * 1000000000LL + t->tv_nsec;
}

/* The C library names the parameters its own way. */
/* NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name) */
int clock_gettime(clockid_t clock, struct timespec* now) {
  static long long start = -1;
  const long status = syscall(SYS_clock_gettime, clock, now);
  if (status != 0 || clock != CLOCK_MONOTONIC) {
    return (int)status;
  }
  const long long real = nanoseconds(now);
  if (start < 0) {
    start = real;
  }
  const long long hurried = start + (real - start) * kHurry;
  now->tv_sec = (time_t)(hurried / 1000000000LL);
  now->tv_nsec = (long)(hurried % 1000000000LL);
  return 0;
}
