/*
 * A stand-in for the C library's clock, for tests only: preload it
 * (LD_PRELOAD) and set FIXED_TIME to the seconds that time() is to return.
 * Without FIXED_TIME, or with anything but a number in it, it aborts, so a
 * test cannot silently run on the real clock.
 */
#include <stdlib.h>
#include <time.h>

/* The C library's own name for the parameter is a reserved one. */
time_t time(time_t* seconds) { /* NOLINT(readability-inconsistent-declaration-parameter-name) */
  const char* setting = getenv("FIXED_TIME");
  if (setting == NULL) {
    abort();
  }
  char* end = NULL;
  const long long value = strtoll(setting, &end, 10);
  if (end == setting || *end != '\0') {
    abort();
  }
  if (seconds != NULL) {
    *seconds = (time_t)value;
  }
  return (time_t)value;
}
