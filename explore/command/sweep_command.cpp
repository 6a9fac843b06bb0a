#include "sweep_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "growth_svg.h"
#include "progress_line.h"
#include "quoting.h"
#include "run_output.h"
#include "sweep.h"
#include "value_reader.h"

namespace {

// The sweep's progress line: shape, size, draws done and time so far.
void showProgress(ProgressLine& progress, Shape shape, int n, int draws, int repeat) {
  if (!progress.due()) {
    return;
  }
  char line[ProgressLine::kLineLength];
  std::snprintf(line, sizeof line, "%s  n = %d  draw %d of %d  %.1f s", shapeName(shape), n, draws,
                repeat, progress.seconds());
  progress.draw(line);
}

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
                                      "(1 to 65535) and show the fewest, mean and most\n"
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
    ProgressLine progress(onTerminal);
    const std::vector<int> sizes = sweepSizes(plan.from, plan.to);
    for (const Shape shape : plan.shapes) {
      for (const int n : sizes) {
        showProgress(progress, shape, n, 0, plan.repeat);
        rows.push_back(measureSize(shape, n, plan.repeat, plan.seed, [&](int draws) {
          showProgress(progress, shape, n, draws, plan.repeat);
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
