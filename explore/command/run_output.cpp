/*
 * Reports a failed write on standard error and turns it into status 1.
 */
#include "run_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

int cannotWrite(const char* program, const std::string& what, const std::string& reason) {
  std::fprintf(stderr, "%s: cannot write %s%s%s\n", program, what.c_str(),
               reason.empty() ? "" : ": ", reason.c_str());
  return 1;
}

int standardOutputStatus(const char* program) {
  // Buffered text may fail only when flushed, so the stream is tested afterwards.
  std::cout.flush();
  if (!std::cout) {
    const int error = errno;
    return cannotWrite(program, "standard output", error != 0 ? std::strerror(error) : "");
  }
  return 0;
}
