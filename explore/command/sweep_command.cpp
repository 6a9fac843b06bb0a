#include "sweep_command.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "explore_limits.h"
#include "growth_svg.h"
#include "quoting.h"
#include "run_output.h"
#include "sweep.h"
#include "value_reader.h"

namespace {

// The progress line is drawn with write(2), from normal code and from the
// signal handler alike, so its length is all the handler needs to know.
volatile std::sig_atomic_t shownLength = 0;

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

void writeSpaces(std::size_t count) {
  static const char spaces[] = "                                                                ";
  while (count > 0) {
    const std::size_t chunk = std::min(count, sizeof spaces - 1);
    if (write(STDERR_FILENO, spaces, chunk) < 0 && errno != EINTR) {
      return;
    }
    count -= chunk;
  }
}

void writeReturn() { [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, "\r", 1); }

void clearShownLine() {
  if (shownLength > 0) {
    writeReturn();
    writeSpaces(static_cast<std::size_t>(shownLength));
    writeReturn();
    shownLength = 0;
  }
}

// Clears the progress line, then lets the signal end the program as it would
// have without a handler, so that the shell sees the usual status of that
// signal: the default is put back and the signal raised again, to be taken
// as soon as the handler returns.
extern "C" void clearAndDie(int signal) {
  clearShownLine();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The progress line on standard error, when it is a terminal: shape, size,
// draws done and time so far, rewritten in place at most ten times a second
// and cleared at the end, or by Ctrl-C.
class Progress {
 public:
  explicit Progress(bool shown) : shown_(shown), start_(Clock::now()) {
    if (!shown_) {
      return;
    }
    for (const int signal : kHandledSignals) {
      struct sigaction previous = {};
      sigaction(signal, nullptr, &previous);
      // A signal the program was started ignoring stays ignored.
      if (previous.sa_handler == SIG_IGN) {  // NOLINT(cppcoreguidelines-pro-type-union-access)
        continue;
      }
      struct sigaction action = {};
      action.sa_handler = clearAndDie;  // NOLINT(cppcoreguidelines-pro-type-union-access)
      sigemptyset(&action.sa_mask);
      sigaction(signal, &action, nullptr);
      handled_.push_back(signal);
    }
  }
  ~Progress() {
    clearShownLine();
    for (const int signal : handled_) {
      std::signal(signal, SIG_DFL);
    }
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  Progress(Progress&&) = delete;
  Progress& operator=(Progress&&) = delete;

  void update(Shape shape, int n, int draws, int repeat) {
    if (!shown_) {
      return;
    }
    const Clock::time_point now = Clock::now();
    if (drawnOnce_ && now - lastDrawn_ < kInterval) {
      return;
    }
    drawnOnce_ = true;
    lastDrawn_ = now;
    char line[kLineLength];
    const int length =
        std::snprintf(line, sizeof line, "\r%s  n = %d  draw %d of %d  %.1f s", shapeName(shape), n,
                      draws, repeat, std::chrono::duration<double>(now - start_).count());
    if (length <= 0) {
      return;
    }
    const auto visible = static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)) - 1;
    // The length is recorded before the line is written: a signal that comes
    // in between then clears at least what the terminal shows.
    const auto before = static_cast<std::size_t>(shownLength);
    shownLength = static_cast<std::sig_atomic_t>(std::max(before, visible));
    std::atomic_signal_fence(std::memory_order_seq_cst);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, visible + 1);
    // Spaces over what is left of a longer line before.
    if (before > visible) {
      writeSpaces(before - visible);
    }
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{100};
  static constexpr std::size_t kLineLength = 128;
  bool shown_;
  bool drawnOnce_ = false;
  Clock::time_point start_;
  Clock::time_point lastDrawn_;
  std::vector<int> handled_;
};

// How to run the same sweep again, as its options.
std::string repeatWith(const SweepPlan& plan) {
  std::string options = "--sweep " + std::to_string(plan.from) + ".." + std::to_string(plan.to) +
                        " --shape " +
                        (plan.shapes.size() == 1 ? shapeName(plan.shapes.front()) : "all") +
                        " --repeat " + std::to_string(plan.repeat);
  if (std::any_of(plan.shapes.begin(), plan.shapes.end(), shapeUsesSeed)) {
    options += " --seed " + std::to_string(plan.seed);
  }
  return options;
}

std::string tableHeading(const SweepPlan& plan) {
  return "Insertion Sort - Descending (Sweep)\nSweep: " + repeatWith(plan) +
         "\nCompares and swaps over " + std::to_string(plan.repeat) +
         (plan.repeat == 1 ? " draw" : " draws") +
         " per size: the fewest, the mean and the most, and the\n"
         "exact average for the shape's draw. Ratio: the mean compares over those of the size\n"
         "before, near 4 where they grow as n squared and near 2 where they grow as n.\n\n";
}

}  // namespace

void addSweepOptions(CLI::App& app, SweepRequest& request) {
  CLI::Option* sweep = app.add_option("--sweep", request.range,
                                      "Instead of sorting values, sort R fresh inputs\n"
                                      "of each size FROM, 2*FROM, 4*FROM, ... up to TO\n"
                                      "(1 to " +
                                          std::to_string(kMostValues) +
                                          ") and show the fewest, mean and most\n"
                                          "compares and swaps beside their exact average.\n"
                                          "Default: no sweep");
  sweep->type_name("FROM..TO")->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  CLI::Option* repeat =
      app.add_option("--repeat", request.repeat, "Draws per size of a sweep. Default: 10");
  repeat->type_name("R")->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  CLI::Option* csv = app.add_flag("--csv", request.csv, "Show a sweep as CSV. Default: a table");
  csv->disable_flag_override();
  request.sweep = sweep;
  request.repeatOption = repeat;
  request.csvOption = csv;
}

std::string sweepMixProblem(const SweepRequest& request,
                            std::initializer_list<const CLI::Option*> notWithSweep) {
  const auto given = [](const CLI::Option* option) {
    return option != nullptr && option->count() > 0;
  };
  if (!request.asked()) {
    const std::initializer_list<const CLI::Option*> own = {request.repeatOption, request.csvOption};
    const auto* const lone = std::find_if(own.begin(), own.end(), given);
    return lone == own.end() ? "" : (*lone)->get_name() + " needs --sweep: it describes a sweep";
  }
  const auto* const other = std::find_if(notWithSweep.begin(), notWithSweep.end(), given);
  return other == notWithSweep.end()
             ? ""
             : (*other)->get_name() + " cannot be given together with --sweep";
}

std::string planSweep(const SweepRequest& request, const std::string& shape, std::uint32_t seed,
                      bool seedGiven, const std::optional<std::string>& svg, SweepPlan& plan) {
  std::string problem = parseSweepRange(request.range, plan.from, plan.to);
  if (problem.empty()) {
    problem = parseRepeat(request.repeat, plan.repeat);
  }
  if (!problem.empty()) {
    return problem;
  }
  Shape one = Shape::random;
  if (shape == "all") {
    plan.shapes = allShapes();
  } else if (parseShape(shape, one)) {
    plan.shapes = {one};
  } else {
    return inQuotes(shape, kShownTokenLength) + " (--shape) is not a shape; the shapes are " +
           shapeNames() + ", and all with --sweep";
  }
  // Both would take standard output, and the picture would push the CSV out.
  if (request.csv && svg && *svg == kStandardOutput) {
    return std::string("--csv and --svg ") + kStandardOutput + " cannot both have standard output";
  }
  plan.seed = seed;
  plan.seedGiven = seedGiven;
  plan.csv = request.csv;
  plan.svg = svg;
  return "";
}

int runSweep(const SweepPlan& plan, const char* program) {
  const bool onTerminal = isatty(STDERR_FILENO) == 1;
  const bool drawsSeeded = std::any_of(plan.shapes.begin(), plan.shapes.end(), shapeUsesSeed);
  // CSV has no place for the seed the clock chose; a person watching is told.
  if (onTerminal && plan.csv && !plan.seedGiven && drawsSeeded) {
    std::fprintf(stderr, "Sweep: %s\n", repeatWith(plan).c_str());
  }
  // "-" puts the picture on standard output, in place of the table.
  const bool pictureOnly = plan.svg && *plan.svg == kStandardOutput;
  if (plan.svg && !pictureOnly) {
    // A picture that cannot be written is found before the sweep's work, not
    // after it; the file itself is made at the end, so that Ctrl-C in between
    // leaves nothing behind.
    const std::string problem = checkWritable(*plan.svg);
    if (!problem.empty()) {
      return cannotWrite(program, inQuotes(*plan.svg), problem);
    }
  }
  std::vector<SweepRow> rows;
  {
    Progress progress(onTerminal);
    const std::vector<int> sizes = sweepSizes(plan.from, plan.to);
    for (const Shape shape : plan.shapes) {
      for (const int n : sizes) {
        progress.update(shape, n, 0, plan.repeat);
        rows.push_back(measureSize(shape, n, plan.repeat, plan.seed, [&](int draws) {
          progress.update(shape, n, draws, plan.repeat);
        }));
      }
    }
  }

  std::string pictureProblem;
  if (pictureOnly) {
    std::cout << growthSvg(rows, repeatWith(plan));
  } else {
    if (plan.svg) {
      pictureProblem = writeFileWhole(*plan.svg, growthSvg(rows, repeatWith(plan)));
    }
    std::cout << (plan.csv ? sweepCsv(rows) : tableHeading(plan) + sweepTable(rows));
  }
  const int status = standardOutputStatus(program);
  if (status != 0) {
    return status;
  }
  if (!pictureProblem.empty()) {
    return cannotWrite(program, inQuotes(*plan.svg), pictureProblem);
  }
  return 0;
}
