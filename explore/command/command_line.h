// insertion-sort-explore's command line: its options and --help, read into a
// Request, with the usage errors in the program's words (an unknown option
// with the one it likely meant, an option without its value, outputs that
// would write over one another).
#ifndef EXPLORE_COMMAND_LINE_H
#define EXPLORE_COMMAND_LINE_H

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#include "sort_order.h"
#include "sweep_command.h"

// The name error lines start with.
constexpr const char* kProgram = "insertion-sort-explore";

// What the user asked for, as the command line gave it.
struct Request {
  std::vector<std::string> operands;
  std::string size;
  std::string shape = "random";
  std::string seed;
  std::string svg;
  std::string html;
  std::string handout;  // --handout: the page, opening as its handout
  std::string orderText;
  std::string versusText;
  SortOrder order = SortOrder::largestFirst;  // --order, read from orderText
  bool sizeGiven = false;
  bool shapeGiven = false;
  bool seedGiven = false;
  bool svgGiven = false;
  bool htmlGiven = false;
  bool handoutGiven = false;
  bool versusGiven = false;
  bool steps = false;
  int trace = -1;  // 1 on, 0 off, -1 as the number of values decides
  SweepRequest sweep;
};

// Thrown for a usage error found after parsing; its text is the error line,
// and the hint, if any, ends the hint line.
struct UsageProblem {
  explicit UsageProblem(std::string error, std::string hintEnd = "")
      : message(std::move(error)), hint(std::move(hintEnd)) {}
  std::string message;
  std::string hint;
};

// Writes the error line, then the hint line ("Try ... --help ..."), which
// `hint` ("to read a file, use < FILE") ends when there is one; returns 2,
// the status of a usage error.
int usageError(const std::string& message, const std::string& hint = "");

// What --help says before the usage: what the program does.
std::string programDescription();

// Declares the options on `app`, made with programDescription(), and reads
// the command line into a Request. Throws UsageProblem for a command line
// that cannot be; CLI11's CallForHelp and CallForVersion for --help and
// --version.
Request parseCommandLine(CLI::App& app, int argc, char** argv);

#endif  // EXPLORE_COMMAND_LINE_H
