/*
 * Carries one output from its text to standard output or a file; a failure stays in `problem`, so
 * prepare() comes before either write and report() last.
 */
#include "output_file.h"

#include <iostream>
#include <utility>

#include "atomic_file.h"
#include "quoting.h"
#include "run_output.h"

std::string quotedPath(const std::string& path) { return inQuotes(path); }

bool OutputFile::toStandardOutput() const { return asked && path == kStandardOutput; }

std::string OutputFile::named() const { return toStandardOutput() ? what : quotedPath(path); }

std::string OutputFile::check() const {
  return asked && !toStandardOutput() ? checkWritable(path) : "";
}

void OutputFile::prepare(std::string text, const std::string& reason) {
  // Empty text counts as a failure: `reason` then keeps writeFile() from touching the path.
  if (text.empty()) {
    problem = reason;
  } else {
    contents = std::move(text);
  }
}

void OutputFile::writeToStandardOutput() const {
  if (toStandardOutput()) {
    std::cout << contents;
  }
}

void OutputFile::writeFile() {
  if (asked && !toStandardOutput() && problem.empty()) {
    problem = writeFileWhole(path, contents);
  }
}

int OutputFile::report(const char* program) const {
  // cannotWrite()'s result is passed on as the status.
  return problem.empty() ? 0 : cannotWrite(program, named(), problem);
}
