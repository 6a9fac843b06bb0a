#include "run.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "counts_since.h"
#include "explore_limits.h"
#include "input_figures.h"
#include "observed_sort.h"
#include "output_file.h"
#include "page.h"
#include "page_record.h"
#include "pass_record.h"
#include "progress_line.h"
#include "quoting.h"
#include "report.h"
#include "run_output.h"
#include "sort_order.h"
#include "sort_watch.h"
#include "sorting.h"
#include "svg_trace.h"
#include "transcript.h"
#include "versus.h"

namespace {

// A picture or a narration of more values than it can show is refused
// before any output; `whose` follows the count when the values are not the
// first run's (" beside them (--versus)").
void checkShowable(const Request& request, const std::vector<int>& values, const char* whose = "") {
  const std::size_t count = values.size();
  if (request.svgGiven && count > kMostDrawn) {
    throw UsageProblem{quotedPath(request.svg) + " (--svg) shows at most " +
                       std::to_string(kMostDrawn) + " values, not " + std::to_string(count) +
                       whose};
  }
  if (request.htmlGiven && count > static_cast<std::size_t>(kMostPageValues)) {
    throw UsageProblem{quotedPath(request.html) + " (--html) shows at most " +
                       std::to_string(kMostPageValues) + " values, not " + std::to_string(count) +
                       whose};
  }
  if (request.handoutGiven && count > static_cast<std::size_t>(kMostPageValues)) {
    throw UsageProblem{quotedPath(request.handout) + " (--handout) shows at most " +
                       std::to_string(kMostPageValues) + " values, not " + std::to_string(count) +
                       whose};
  }
  if ((request.steps || request.trace == 1) && count > kMostNarrated) {
    throw UsageProblem{std::string(request.steps ? "--steps" : "--trace") + " shows at most " +
                       std::to_string(kMostNarrated) + " values, not " + std::to_string(count) +
                       whose};
  }
}

// The heading, how generated values came about, and the unsorted listing.
void printOpening(const Input& input, const std::string& heading) {
  std::cout << heading << "\n";
  if (!input.generatedBy.empty()) {
    std::cout << "Values: " << input.generatedBy << "\n";
  }
  std::cout << "\nOur original list of numbers (unsorted):" << std::endl;
  printArr(input.values.data(), static_cast<int>(input.values.size()));
}

// The transcript's first line, as insertion-sort-practice heads its own.
std::string runHeading(SortOrder order) {
  return std::string("Insertion Sort - ") +
         (order == SortOrder::smallestFirst ? "Ascending" : "Descending") + " (Explore) ";
}

// The watch of the sort, telling a progress line how far the passes are.
// A pass makes from one compare to N - 1, so the clock is looked at after
// every kComparesBetweenLooks compares rather than every so many passes: a
// few hundred times a second at most, and never in a sort that is quick.
struct ProgressWatch : SortWatch {
  static constexpr long long kComparesBetweenLooks = 1 << 16;
  ProgressLine* progress = nullptr;
  CountsSince counted;
  long long looked = 0;  // the compares counted at the last look

  void passEnds(const int* a, int N, int i) {
    SortWatch::passEnds(a, N, i);
    if (progress == nullptr || counted.compares() - looked < kComparesBetweenLooks) {
      return;
    }
    looked = counted.compares();
    if (progress->due()) {
      char line[ProgressLine::kLineLength];
      std::snprintf(line, sizeof line, "sorting %d values  pass %d of %d  %.1f s", N, i, N - 1,
                    progress->seconds());
      progress->draw(line);
    }
  }
};

// Sorts `a` with `watch`. A sort that runs for more than a second shows how
// far it is on a terminal, unless its passes or steps are shown: they show
// it already, on the same terminal, as likely as not.
void sortWatched(SortOrder order, std::vector<int>& a, ProgressWatch& watch,
                 bool errorsOnTerminal) {
  const bool progressShown = errorsOnTerminal && watch.trace == nullptr && watch.steps == nullptr;
  if (progressShown) {
    std::cout.flush();  // the listing first, then the line under it
  }
  ProgressLine progress(progressShown, std::chrono::seconds(1));
  watch.progress = &progress;
  sortWatchedBy(order, a.data(), static_cast<int>(a.size()), watch);
  watch.progress = nullptr;
}

// One sort of the run: its values as given and as the sort left them, what
// it counted, and the record of its passes where one was kept.
struct SortRun {
  std::vector<int> unsorted;
  std::vector<int> sorted;
  SortOrder order = SortOrder::largestFirst;
  long long compares = 0;
  long long swaps = 0;
  long long inversions = 0;  // the unsorted values', for the order
  std::vector<PassRecord> passes;
  std::string problem;  // why the passes do not add up, if they do not
};

// What one sort shows as it goes.
struct Showing {
  bool transcript = false;  // the heading, the listings and the figures
  bool record = false;      // the record of the passes, for the picture or the page
  bool progress = false;    // a long sort's progress, on standard error, a terminal
};

// Sorts the input into the order, with its transcript when it shows one:
// the opening under `heading`, the trace or the steps as asked, the sorted
// listing, the results block, the input's figures and the order check.
SortRun sortInput(const Request& request, const Input& input, SortOrder order,
                  const std::string& heading, const Showing& showing) {
  // --steps takes the place of the pass listing, which --trace brings back.
  const bool traceByDefault = !request.steps && input.values.size() <= kMostTraced;
  const bool trace =
      showing.transcript && (request.trace == 1 || (request.trace == -1 && traceByDefault));
  SortRun run;
  run.unsorted = input.values;
  run.order = order;
  if (showing.transcript) {
    printOpening(input, heading);
  }
  std::vector<int> a = input.values;
  const int N = static_cast<int>(a.size());
  ProgressWatch watch;
  PassListing passTrace(std::cout);
  StepNarration narration(std::cout, run.unsorted, order);
  // One record of the passes, which the picture and the page both read.
  PassRecorder record(order);
  watch.trace = trace ? &passTrace : nullptr;
  watch.steps = showing.transcript && request.steps ? &narration : nullptr;
  watch.record = showing.record ? &record : nullptr;
  if (watch.steps != nullptr) {
    narration.opening(a.size());
  }
  const CountsSince counted;
  sortWatched(order, a, watch, showing.progress);
  run.compares = counted.compares();
  run.swaps = counted.swaps();
  // Counted once, for the input's figures and for the --versus table alike.
  run.inversions = countInversions(run.unsorted, order);
  if (showing.transcript) {
    std::cout << "\nOur Insertion Sorted numbers:" << std::endl;
    printArr(a.data(), N);
    printResults(N, run.compares, run.swaps, LargeFigures::whole);
    printInputFigures(N, run.inversions, order);
    printOrderCheck(a, order);
  }
  run.sorted = std::move(a);
  run.passes = record.passes();
  run.problem = record.problem();
  return run;
}

PageInput pageInputOf(const SortRun& run) {
  return {run.unsorted, run.passes, run.compares, run.swaps, run.order};
}

// The second run of --versus beside the first, and, in the transcript, the
// table of both and the sentence that sets them against each other; the
// page takes the runs' names and the sentence too.
struct Beside {
  SortRun run;
  RunSummary first;
  RunSummary second;
};
Beside sortBeside(const Request& request, const Versus& versus, const SortRun& first,
                  const Showing& showing) {
  Input input;
  input.values = versusValues(versus, first.unsorted, first.sorted);
  const SortOrder order = versusOrder(versus.kind, first.order);
  Beside beside{sortInput(request, input, order,
                          "\nBeside it: " + versusHeading(versus, first.order), showing),
                {},
                {}};
  nameRuns(versus.kind, first.order, beside.first, beside.second);
  const auto summarize = [](RunSummary& summary, const SortRun& run) {
    summary.N = static_cast<int>(run.unsorted.size());
    summary.compares = run.compares;
    summary.swaps = run.swaps;
    summary.inversions = run.inversions;
  };
  summarize(beside.first, first);
  summarize(beside.second, beside.run);
  if (showing.transcript) {
    printSideBySide(beside.first, beside.second);
    std::cout << '\n' << versusSentence(beside.first, beside.second) << std::endl;
  }
  return beside;
}

// What --html and --handout write, where asked: the page of the run and of
// the one beside it, opening at its steps or as its handout.
void preparePages(OutputFile& page, OutputFile& handout, const SortRun& first,
                  const std::optional<Beside>& second, const std::optional<Versus>& versus) {
  const std::string problem = second && first.problem.empty() ? second->run.problem : first.problem;
  std::optional<PageVersus> beside;
  if (second) {
    beside =
        PageVersus{versusKindName(versus->kind), versus->seed,
                   pageInputOf(second->run),     second->first.label,
                   second->second.label,         versusSentence(second->first, second->second)};
  }
  for (auto [output, form] : {std::pair{&page, PageForm::steps}, {&handout, PageForm::handout}}) {
    if (output->asked) {
      output->prepare(
          problem.empty() ? stepPage(pageInputOf(first), beside ? &*beside : nullptr, form) : "",
          "the steps do not add up: " + problem);
    }
  }
}

int explore(const Request& request, const Input& input, const std::optional<Versus>& versus) {
  OutputFile picture{request.svgGiven, request.svg, "the picture", {}, {}};
  OutputFile page{request.htmlGiven, request.html, "the page", {}, {}};
  OutputFile handout{request.handoutGiven, request.handout, "the handout", {}, {}};
  // With --svg - or --html -, standard output is that file's, and the
  // transcript, steps included, has no place.
  Showing showing;
  showing.transcript =
      !picture.toStandardOutput() && !page.toStandardOutput() && !handout.toStandardOutput();
  showing.record = picture.asked || page.asked || handout.asked;
  // Asked before any output: isatty() sets errno, which says afterwards why
  // standard output could not be written.
  showing.progress = isatty(STDERR_FILENO) == 1;

  // A file that cannot be written fails the run before any output.
  for (const OutputFile* output : {&picture, &page, &handout}) {
    const std::string problem = output->check();
    if (!problem.empty()) {
      return cannotWrite(kProgram, output->named(), problem);
    }
  }

  const SortRun first =
      sortInput(request, input, request.order, runHeading(request.order), showing);
  std::optional<Beside> second;
  if (versus) {
    second = sortBeside(request, *versus, first, showing);
  }

  if (picture.asked) {
    picture.prepare(
        first.problem.empty() ? svgTrace(first.unsorted, first.passes, first.order) : "",
        "the passes do not add up: " + first.problem);
  }
  preparePages(page, handout, first, second, versus);
  picture.writeToStandardOutput();
  page.writeToStandardOutput();
  handout.writeToStandardOutput();
  // Standard output is checked before the files are written, while errno
  // still says why a write to it failed.
  const int status = standardOutputStatus(kProgram);
  picture.writeFile();
  page.writeFile();
  handout.writeFile();
  if (status != 0) {
    return status;
  }
  return picture.report(kProgram) + page.report(kProgram) + handout.report(kProgram) > 0 ? 1 : 0;
}

// --sweep: sizes and shapes to measure instead of values to sort.
SweepCommand sweepCommand(const Request& request) {
  if (!request.operands.empty()) {
    throw UsageProblem{quotedToken(request.operands.front()) +
                       " (value 1) cannot be given together with --sweep"};
  }
  SweepCommand command;
  const std::uint32_t seed = seedOf(request);
  const std::string problem =
      planSweep(request.sweep, request.shape, seed, request.seedGiven, request.order,
                request.svgGiven ? std::optional<std::string>(request.svg) : std::nullopt, command);
  if (!problem.empty()) {
    throw UsageProblem{problem};
  }
  return command;
}

}  // namespace

Plan planRun(const Request& request) {
  Plan plan;
  plan.request = request;
  if (request.sweep.asked()) {
    plan.sweep = sweepCommand(request);
    return plan;
  }
  plan.versus = versusOf(request);
  plan.input = readInput(request, plan.versus && plan.versus->kind == VersusKind::shuffled
                                      ? std::optional<std::uint32_t>(plan.versus->seed)
                                      : std::nullopt);
  checkShowable(request, plan.input.values);
  if (plan.versus && plan.versus->kind == VersusKind::values) {
    checkShowable(request, plan.versus->values, " beside them (--versus)");
  }
  return plan;
}

int carryOut(const Plan& plan) {
  return plan.request.sweep.asked() ? runSweep(plan.sweep, kProgram)
                                    : explore(plan.request, plan.input, plan.versus);
}
