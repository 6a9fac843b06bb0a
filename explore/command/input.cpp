#include "input.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <istream>
#include <sstream>
#include <utility>

#include "descriptor_input.h"
#include "explore_limits.h"
#include "generate.h"
#include "quoting.h"
#include "stream_values.h"
#include "sweep.h"
#include "value_reader.h"

namespace {

// How a message names an option's argument: "'ten' (--size)".
std::string argumentOf(const std::string& text, const char* option) {
  return quotedToken(text) + " (" + option + ")";
}

// An option's integer argument, read as values are read (so signs and
// leading zeros go for it too); refused here unless it is an integer.
IntegerParse optionInteger(const std::string& text, const char* option, long long least,
                           long long most) {
  const IntegerParse parse = parseInteger(text, least, most);
  if (parse.problem == IntegerProblem::notAnInteger) {
    throw UsageProblem{argumentOf(text, option) + " is not an integer"};
  }
  return parse;
}

int parseSize(const std::string& text) {
  const IntegerParse size = optionInteger(text, "--size", 1, kMostValues);
  if (size.problem == IntegerProblem::below) {
    throw UsageProblem{argumentOf(text, "--size") + " is below 1"};
  }
  if (size.problem == IntegerProblem::above) {
    throw UsageProblem{argumentOf(text, "--size") + " is more than " + std::to_string(kMostValues) +
                       ", the most values the counts hold exactly"};
  }
  return static_cast<int>(size.value);
}

std::uint32_t parseSeed(const std::string& text) {
  std::uint32_t seed = 0;
  const std::string problem = parseSweepSeed(text, seed);
  if (!problem.empty()) {
    throw UsageProblem{problem};
  }
  return seed;
}

// `shuffleSeed` is the seed --versus shuffled already took, which the
// values are generated with too, so the clock is read once.
Input generatedInput(const Request& request, const std::optional<std::uint32_t>& shuffleSeed) {
  if (!request.operands.empty()) {
    throw UsageProblem{quotedToken(request.operands.front()) +
                       " (value 1) cannot be given together with --size"};
  }
  const int N = parseSize(request.size);
  Shape shape = Shape::random;
  if (request.shape == "all") {
    throw UsageProblem{"--shape all needs --sweep; with --size the shapes are " + shapeNames()};
  }
  if (!parseShape(request.shape, shape)) {
    throw UsageProblem{quotedToken(request.shape) + " (--shape) is not a shape; the shapes are " +
                       shapeNames()};
  }
  const std::uint32_t seed = shuffleSeed ? *shuffleSeed : seedOf(request);
  Input input;
  input.values = generateValues(N, shape, seed);
  input.generatedBy = "--size " + std::to_string(N) + " --shape " + shapeName(shape);
  if (shapeUsesSeed(shape)) {
    input.generatedBy += " --seed " + std::to_string(seed);
  }
  return input;
}

// The key that ends the input at the terminal on standard input, as the
// terminal is set: Ctrl-D, unless stty chose another.
std::string endOfInputKey() {
  termios settings{};
  if (tcgetattr(STDIN_FILENO, &settings) != 0 || settings.c_cc[VEOF] == _POSIX_VDISABLE) {
    return "Ctrl-D";
  }
  constexpr unsigned char kControlBase = '@';  // Ctrl-D is 'D' - '@'
  constexpr unsigned char kFirstPrintable = ' ';
  constexpr unsigned char kDelete = 0x7f;
  const unsigned char key = settings.c_cc[VEOF];
  if (key < kFirstPrintable) {
    return std::string("Ctrl-") + static_cast<char>(key + kControlBase);
  }
  return key == kDelete ? "Ctrl-?" : std::string(1, static_cast<char>(key));
}

// The end of the hint line for an operand that is not an integer but names
// a file that can be read (not a folder), whose values were likely meant:
// "to read a file, use < FILE". "" for any other problem.
std::string fileHint(const std::vector<std::string>& operands, const ValueReading& reading) {
  if (reading.problem != ReadProblem::notAnInteger) {
    return "";
  }
  // Operands are read as if joined by spaces, so the first that is bad on
  // its own holds the token the reading stopped at.
  const auto bad = std::find_if(operands.begin(), operands.end(), [](const std::string& operand) {
    return readValues(operand).problem == ReadProblem::notAnInteger;
  });
  struct stat status = {};
  if (bad == operands.end() || stat(bad->c_str(), &status) != 0 || S_ISDIR(status.st_mode) ||
      access(bad->c_str(), R_OK) != 0) {
    return "";
  }
  return "to read a file, use < FILE";
}

}  // namespace

std::uint32_t seedOf(const Request& request) {
  return request.seedGiven ? parseSeed(request.seed)
                           : static_cast<std::uint32_t>(std::time(nullptr));
}

Input readInput(const Request& request, const std::optional<std::uint32_t>& shuffleSeed) {
  if (request.sizeGiven) {
    return generatedInput(request, shuffleSeed);
  }
  // Neither has a use here: --sweep, which takes both, is not run this way.
  if (request.shapeGiven) {
    throw UsageProblem{"--shape needs --size or --sweep: it describes generated values"};
  }
  if (request.seedGiven && !shuffleSeed) {
    throw UsageProblem{
        "--seed needs --size, --sweep or --versus shuffled: it seeds generated values or a "
        "shuffle"};
  }
  ValueReading reading;
  if (!request.operands.empty()) {
    // Operands read like standard input, so a quoted listing line works too.
    std::string joined;
    for (const std::string& operand : request.operands) {
      joined += operand + ' ';
    }
    std::istringstream in(joined);
    reading = readValues(in);
  } else {
    if (isatty(STDIN_FILENO) != 0) {
      // Else a learner at a terminal sees nothing happen and thinks it hung.
      std::fprintf(stderr, "%s: reading values from standard input; end with %s\n", kProgram,
                   endOfInputKey().c_str());
    }
    DescriptorInput standardInput(STDIN_FILENO);
    std::istream in(&standardInput);
    reading = readValues(in);
  }
  if (reading.problem == ReadProblem::readError) {
    throw ReadFailure{"cannot read standard input: " + reading.error.message()};
  }
  if (reading.problem != ReadProblem::none) {
    throw UsageProblem{describeProblem(reading), fileHint(request.operands, reading)};
  }
  if (reading.values.empty()) {
    throw UsageProblem{
        "no values to sort: give them as operands or on standard input, or generate them with "
        "--size"};
  }
  Input input;
  input.values = std::move(reading.values);
  return input;
}

std::optional<Versus> versusOf(const Request& request) {
  if (!request.versusGiven) {
    return std::nullopt;
  }
  Versus versus;
  const std::string problem = parseVersus(request.versusText, versus);
  if (!problem.empty()) {
    throw UsageProblem{problem};
  }
  if (versus.kind == VersusKind::shuffled) {
    versus.seed = seedOf(request);
  }
  return versus;
}
