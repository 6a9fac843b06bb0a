/*
 * A stand-in for the C library's generator, for tests only: preload it
 * (LD_PRELOAD) and list in SCRIPTED_RAND the comma-separated numbers that
 * rand() is to return, in order. srand() does nothing. Asking for more numbers
 * than were listed aborts, so a test cannot silently run on made-up draws.
 */
#include <stdlib.h>

static const char* next;

void srand(unsigned int seed) { (void)seed; }

int rand(void) {
  if (next == NULL) {
    next = getenv("SCRIPTED_RAND");
    if (next == NULL) {
      abort();
    }
  }
  char* end = NULL;
  const long value = strtol(next, &end, 10);
  if (end == next) {
    abort();
  }
  next = *end == ',' ? end + 1 : end;
  return (int)value;
}
