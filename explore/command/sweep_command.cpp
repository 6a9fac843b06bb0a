/*
 * Turns --sweep and its companion options into a checked plan, runs that plan draw by draw and
 * writes the outcome as a table, CSV or a picture. CLI11 fills the request while parsing; only
 * afterwards can sweepMixProblem() tell which options were given and planSweep() read their texts
 * into a SweepCommand. Both return an empty string when nothing stands in the way, and runSweep()
 * relies on a command planned that way. Its exit status covers standard output first, then the
 * picture.
 */
#include "sweep_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "explore_limits.h"
#include "growth_svg.h"
#include "option_value.h"
#include "progress_line.h"
#include "quoting.h"
#include "run_output.h"
#include "sweep.h"
#include "value_reader.h"

namespace {

// The sweep's progress line: shape, size, draws done and time so far.
void showProgress(ProgressLine& progress, Shape shape, int n, int draws, int repeat) {
  // runSweep() calls this before each draw, so the line is formatted only when one is due.
  if (!progress.due()) {
    return;
  }
  char line[ProgressLine::kLineLength];
  std::snprintf(line, sizeof line, "%s  n = %d  draw %d of %d  %.1f s", shapeName(shape), n, draws,
                repeat, progress.seconds());
  progress.draw(line);
}

}  // namespace

// CLI11 keeps references to the request's fields and writes to them while parsing, so the request
// must outlive the parse and stay where it is.
void addSweepOptions(CLI::App& app, SweepRequest& request) {
  CLI::Option* sweep = app.add_option("--sweep", request.range,
                                      "Instead of sorting values, sort R fresh inputs\n"
                                      "of each size FROM, 2*FROM, 4*FROM, ... up to TO\n"
                                      "(1 to " +
                                          std::to_string(kMostValues) +
                                          ") and show the fewest, mean and most\n"
                                          "compares and swaps beside their exact average.\n"
                                          "Default: no sweep");
  lastValueCounts(sweep, "FROM..TO");
  CLI::Option* repeat =
      app.add_option("--repeat", request.repeat, "Draws per size of a sweep. Default: 10");
  lastValueCounts(repeat, "R");
  CLI::Option* csv = app.add_flag("--csv", request.csv, "Show a sweep as CSV. Default: a table");
  // Makes --csv=false an error rather than a way of giving the flag and switching it off at once.
  csv->disable_flag_override();
  // The option pointers tell a typed value from a default: request.repeat holds 10 with or without
  // --repeat 10, but count() differs.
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
    // The first match is the one named, so --repeat and --csv both given without --sweep yield a
    // message about --repeat alone.
    const auto* const lone = std::find_if(own.begin(), own.end(), given);
    return lone == own.end() ? "" : (*lone)->get_name() + " needs --sweep: it describes a sweep";
  }
  const auto* const other = std::find_if(notWithSweep.begin(), notWithSweep.end(), given);
  return other == notWithSweep.end()
             ? ""
             : (*other)->get_name() + " cannot be given together with --sweep";
}

std::string planSweep(const SweepRequest& request, const std::string& shape, std::uint32_t seed,
                      bool seedGiven, SortOrder order, const std::optional<std::string>& svg,
                      SweepCommand& command) {
  // Parsed straight into the command, so after a returned problem the plan may be partly filled
  // and must not be run. The first problem wins: range, then repeat, then shape.
  SweepPlan& plan = command.plan;
  std::string problem = parseSweepRange(request.range, plan.from, plan.to);
  if (problem.empty()) {
    problem = parseRepeat(request.repeat, plan.repeat);
  }
  if (problem.empty()) {
    problem = parseSweepShapes(shape, plan.shapes);
  }
  if (!problem.empty()) {
    return problem;
  }
  // Both would take standard output, and the picture would push the CSV out.
  if (request.csv && svg && *svg == kStandardOutput) {
    return std::string("--csv and --svg ") + kStandardOutput + " cannot both have standard output";
  }
  plan.seed = seed;
  plan.order = order;
  command.seedGiven = seedGiven;
  command.csv = request.csv;
  command.svg = svg;
  return "";
}

int runSweep(const SweepCommand& command, const char* program) {
  const SweepPlan& plan = command.plan;
  const bool onTerminal = isatty(STDERR_FILENO) == 1;
  const bool drawsSeeded = std::any_of(plan.shapes.begin(), plan.shapes.end(), shapeUsesSeed);
  // CSV has no place for the seed the clock chose; a person watching is told.
  if (onTerminal && command.csv && !command.seedGiven && drawsSeeded) {
    std::fprintf(stderr, "Sweep: %s\n", sweepOptions(plan).c_str());
  }
  // "-" puts the picture on standard output, in place of the table.
  const bool pictureOnly = command.svg && *command.svg == kStandardOutput;
  if (command.svg && !pictureOnly) {
    // A picture that cannot be written is found before the sweep's work, not
    // after it; the file itself is made at the end, so that Ctrl-C in between
    // leaves nothing behind.
    const std::string problem = checkWritable(*command.svg);
    if (!problem.empty()) {
      return cannotWrite(program, inQuotes(*command.svg), problem);
    }
  }
  SweepRun run(plan);
  {
    // Scoped to the loop, so that no progress line is alive once the results are written.
    ProgressLine progress(onTerminal);
    do {
      showProgress(progress, run.shape(), run.n(), run.drawsDone(), plan.repeat);
    } while (run.sortDraw());
  }
  const std::vector<SweepRow>& rows = run.rows();

  // Kept until the table or CSV is out, so a picture that fails at the end does not cost the
  // sweep's figures.
  std::string pictureProblem;
  if (pictureOnly) {
    std::cout << growthSvg(rows, sweepOptions(plan));
  } else {
    if (command.svg) {
      pictureProblem = writeFileWhole(*command.svg, growthSvg(rows, sweepOptions(plan)));
    }
    std::cout << (command.csv ? sweepCsv(rows) : sweepHeading(plan) + sweepTable(rows));
  }
  // Checked before the picture's problem: if both failed, this status is returned and the
  // picture's problem is not told.
  const int status = standardOutputStatus(program);
  if (status != 0) {
    return status;
  }
  if (!pictureProblem.empty()) {
    return cannotWrite(program, inQuotes(*command.svg), pictureProblem);
  }
  return 0;
}
