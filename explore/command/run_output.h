// How insertion-sort-explore says that something could not be written, for
// the sort's run and the sweep alike.
#ifndef EXPLORE_RUN_OUTPUT_H
#define EXPLORE_RUN_OUTPUT_H

#include <string>

// What names standard output where a file is asked for (--svg -, --html -).
constexpr const char* kStandardOutput = "-";

// Writes "PROGRAM: cannot write WHAT: REASON" on standard error (without the
// reason when there is none) and returns 1, the status for it.
int cannotWrite(const char* program, const std::string& what, const std::string& reason);

// Flushes standard output: 0 when everything reached it, else 1 after saying
// why. A transcript that never reached its reader is not a successful run;
// once a write fails the stream stops writing, so errno still tells why.
int standardOutputStatus(const char* program);

#endif  // EXPLORE_RUN_OUTPUT_H
