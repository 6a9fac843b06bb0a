#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <memory>

#include "atomic_file.h"
#include "explore_limits.h"
#include "generate.h"
#include "option_value.h"
#include "output_file.h"
#include "quoting.h"
#include "run_output.h"
#include "value_reader.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr std::size_t kHelpColumn = 20;  // where --help starts the options' descriptions

class Usage : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* /*app*/, std::string /*name*/) const override {
    return std::string("Usage: ") + kProgram +
           " [--steps] [--trace|--no-trace] [--svg FILE]\n"
           "           [--html FILE] [--handout FILE] [--order ORDER]\n"
           "           [--versus KIND] [--] [VALUE...]\n"
           "       " +
           kProgram +
           " --size N [--shape SHAPE] [--seed K]\n"
           "           [--steps] [--trace|--no-trace] [--svg FILE]\n"
           "           [--html FILE] [--handout FILE] [--order ORDER]\n"
           "           [--versus KIND]\n"
           "       " +
           kProgram +
           " --sweep FROM..TO [--shape SHAPE|all] [--repeat R]\n"
           "           [--seed K] [--csv] [--svg FILE]\n";
  }
};

const char* const kExamples =
    "Examples:\n"
    "  insertion-sort-explore 5 3 9 1 7\n"
    "  insertion-sort-practice | sed -n 4p | insertion-sort-explore\n"
    "  insertion-sort-explore --size 12 --shape ascending --svg worst.svg\n"
    "  insertion-sort-explore --html steps.html 7 3 12 3 9 1 7 10 5 12 2 8\n"
    "  insertion-sort-explore --order smallest-first --versus reversed 5 3 9 1 7\n"
    "  insertion-sort-explore --sweep 8..4096 --shape all --repeat 20 --svg growth.svg\n";

// The option of `app` that `arg` names ("--size" of "--size=5", "-h" of
// "-h"), and whether `arg` gives it a value, as in "--size=5"; nullptr if
// it names none.
const CLI::Option* optionNamedBy(const CLI::App& app, const std::string& arg, bool& withValue) {
  if (arg.size() < 2 || arg[0] != '-') {
    return nullptr;
  }
  const std::size_t equals = arg.find('=');
  const bool isLong = arg[1] == '-';
  const std::string name =
      isLong ? arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2)
             : arg.substr(1, 1);
  withValue = isLong ? equals != std::string::npos : arg.size() > 2;
  if (name.empty()) {
    return nullptr;
  }
  for (const CLI::Option* option : app.get_options()) {
    const std::vector<std::string>& names = isLong ? option->get_lnames() : option->get_snames();
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      return option;
    }
  }
  return nullptr;
}

// The edits (a character put in, left out or changed, or two neighbours
// swapped) that turn `from` into `to`.
std::size_t editDistance(const std::string& from, const std::string& to) {
  // Row by row over `from`, keeping the two rows before for the swaps.
  std::vector<std::size_t> twoBack(to.size() + 1);
  std::vector<std::size_t> back(to.size() + 1);
  std::vector<std::size_t> row(to.size() + 1);
  for (std::size_t j = 0; j <= to.size(); ++j) {
    back[j] = j;
  }
  for (std::size_t i = 1; i <= from.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t changed = from[i - 1] == to[j - 1] ? 0 : 1;
      row[j] = std::min({back[j] + 1, row[j - 1] + 1, back[j - 1] + changed});
      if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
        row[j] = std::min(row[j], twoBack[j - 2] + 1);
      }
    }
    std::swap(twoBack, back);
    std::swap(back, row);
  }
  return back[to.size()];
}

// The long option that `typed`, which is none, most likely meant, as
// "--steps"; "" if none is near. Dashes, an '=' and what follows it, and case
// are set aside ("-size", "--Seed=3"); then the one long option the name
// begins ("--step", "--sh"), or else the one fewest edits away, at most an
// edit for every three characters typed (and at least one).
std::string closestOption(const CLI::App& app, const std::string& typed) {
  const std::size_t start = typed.find_first_not_of('-');
  std::string name = start == std::string::npos ? "" : typed.substr(start, typed.find('=') - start);
  if (name.empty() || std::isalpha(static_cast<unsigned char>(name[0])) == 0) {
    return "";
  }
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    const std::vector<std::string>& lnames = option->get_lnames();
    names.insert(names.end(), lnames.begin(), lnames.end());
  }
  if (std::find(names.begin(), names.end(), name) != names.end()) {
    return "--" + name;
  }
  std::vector<std::string> begun;
  std::copy_if(names.begin(), names.end(), std::back_inserter(begun),
               [&](const std::string& option) { return option.rfind(name, 0) == 0; });
  if (begun.size() == 1) {
    return "--" + begun.front();
  }
  const std::size_t most = std::max<std::size_t>(1, name.size() / 3);
  std::string nearest;
  std::size_t fewest = most + 1;
  bool tied = false;
  for (const std::string& option : names) {
    const std::size_t edits = editDistance(name, option);
    if (edits < fewest) {
      nearest = option;
      fewest = edits;
      tied = false;
    } else if (edits == fewest) {
      tied = true;
    }
  }
  return nearest.empty() || tied ? "" : "--" + nearest;
}

// An option without the value it needs, or a flag with one, in this
// program's words: CLI11's own ("--size: 1 required N missing") are not.
// The command line is read as CLI11 reads it: an option that takes a value
// takes the next argument as it is, unless it follows an '=' ("--size=5");
// "--" ends the options.
std::string optionProblem(const CLI::App& app, const std::vector<std::string>& args) {
  const CLI::Option* awaiting = nullptr;
  for (const std::string& arg : args) {
    if (awaiting != nullptr) {
      awaiting = nullptr;
      continue;
    }
    if (arg == "--") {
      break;
    }
    bool withValue = false;
    const CLI::Option* option = optionNamedBy(app, arg, withValue);
    if (option == nullptr) {
      continue;
    }
    const bool isLong = arg.compare(0, 2, "--") == 0;
    if (!isLong && withValue) {
      // Short options come one at a time here: "-hx" is no -h.
      return quotedToken(arg) + " is not an option";
    }
    const std::string name = arg.substr(0, arg.find('='));
    if (option->get_items_expected_max() == 0) {
      if (withValue) {
        return "option '" + name + "' takes no value";
      }
    } else if (!withValue || arg.size() == name.size() + 1) {
      // "--size=" with nothing after the '=' takes the next argument too.
      awaiting = option;
    }
  }
  if (awaiting != nullptr) {
    return "option '" + awaiting->get_name() + "' needs a value";
  }
  return "";
}

// Outputs that would write over one another, found before anything is
// written: "" or the problem in the words of an error line. An output named
// twice would keep only the second; two that lead to one file, or one that
// leads to the file standard output goes to, only the last written.
std::string outputClash(std::initializer_list<const CLI::Option*> outputs) {
  std::vector<std::pair<std::string, std::string>> files;  // option, path
  std::vector<std::string> toStandardOutput;               // options
  for (const CLI::Option* output : outputs) {
    const std::vector<std::string>& given = output->results();
    const std::string& name = output->get_name();
    if (given.size() > 1) {
      std::string problem = name + " " + quotedPath(given[0]);
      problem += " and " + name + " " + quotedPath(given[1]);
      problem += ": " + name + " can be given once";
      return problem;
    }
    if (given.empty()) {
      continue;
    }
    if (given.front() == kStandardOutput) {
      toStandardOutput.push_back(name);
    } else {
      files.emplace_back(name, given.front());
    }
  }
  if (toStandardOutput.size() > 1) {
    return toStandardOutput[0] + " - and " + toStandardOutput[1] +
           " - cannot both have standard output";
  }
  for (auto file = files.begin(); file != files.end(); ++file) {
    const auto other = std::find_if(files.begin(), file, [&](const auto& earlier) {
      return sameFile(earlier.second, file->second);
    });
    if (other != file) {
      return other->first + " " + quotedPath(other->second) + " and " + file->first + " " +
             quotedPath(file->second) + " lead to one file";
    }
    if (isStandardOutputsFile(file->second)) {
      return file->first + " " + quotedPath(file->second) +
             " leads to the file standard output goes to";
    }
  }
  return "";
}

// The options that the reading of the command line looks at once parsed.
struct Options {
  CLI::Option* size = nullptr;
  CLI::Option* shape = nullptr;
  CLI::Option* seed = nullptr;
  CLI::Option* trace = nullptr;
  CLI::Option* noTrace = nullptr;
  CLI::Option* steps = nullptr;
  CLI::Option* svg = nullptr;
  CLI::Option* html = nullptr;
  CLI::Option* handout = nullptr;
  CLI::Option* order = nullptr;
  CLI::Option* versus = nullptr;
};

// The values, or how to generate them: VALUE, --size, --shape and --seed.
void addInputOptions(CLI::App& app, Request& request, Options& options) {
  app.add_option("VALUE", request.operands,
                 "Values to sort. Default: read from standard input.\n"
                 "Negative values need no --: -3 4 is two values")
      ->type_name("");
  options.size =
      app.add_option("--size", request.size,
                     "Generate N values, 1 to " + std::to_string(kMostValues) + ". Default: none");
  lastValueCounts(options.size, "N");
  options.shape = app.add_option("--shape", request.shape,
                                 "Shape of the generated values. Default: random\n"
                                 "random      uniform from 1 to N: the average case\n"
                                 "descending  N down to 1: largest first the best\n"
                                 "            case, the fewest compares and swaps;\n"
                                 "            smallest first the worst case, the most\n"
                                 "ascending   1 up to N: largest first the worst\n"
                                 "            case, smallest first the best case\n"
                                 "equal       N copies of 1: a best case in either order\n"
                                 "few         uniform from 1 to " +
                                     std::to_string(kFewDistinct) +
                                     "\n"
                                     "all         with --sweep: the five in turn");
  lastValueCounts(options.shape, "SHAPE");
  options.seed = app.add_option("--seed", request.seed,
                                "Seed of random and few, and of the shuffle\n"
                                "of --versus shuffled, 0 to " +
                                    std::to_string(kMostSeed) +
                                    ".\n"
                                    "Default: the clock, in seconds");
  lastValueCounts(options.seed, "K");
}

// What the transcript tells of the passes: --trace, --no-trace, --steps.
void addTranscriptOptions(CLI::App& app, Options& options) {
  // CLI11 takes a flag's description as a const string.
  const std::string traceHelp = "List the array after every pass, for up to\n" +
                                std::to_string(kMostNarrated) + " values. Default: on for up to " +
                                std::to_string(kMostTraced) +
                                " values,\n"
                                "unless --steps is given";
  options.trace = app.add_flag("--trace", traceHelp);
  options.noTrace = app.add_flag("--no-trace", "Do not list the passes");
  const std::string stepsHelp =
      "Tell every compare, shift and placement with\n"
      "the compares and swaps so far, for up to " +
      std::to_string(kMostNarrated) +
      "\n"
      "values; the passes are then listed only with\n"
      "--trace. Default: off";
  options.steps = app.add_flag("--steps", stepsHelp);
  // A flag takes no value: --trace=0 is refused, not read as --trace.
  options.trace->disable_flag_override();
  options.noTrace->disable_flag_override();
  options.steps->disable_flag_override();
}

// The files written besides the transcript: --svg, --html and --handout.
void addOutputOptions(CLI::App& app, Request& request, Options& options) {
  options.svg = app.add_option("--svg", request.svg,
                               "Draw the passes as an SVG picture in FILE,\n"
                               "for up to " +
                                   std::to_string(kMostDrawn) +
                                   " values; an earlier FILE is\n"
                                   "replaced only by a whole new one. FILE -\n"
                                   "writes the picture to standard output,\n"
                                   "instead of the transcript.\n"
                                   "With --sweep: the growth of the compares,\n"
                                   "and - writes it instead of the table.\n"
                                   "Default: no picture");
  lastValueCounts(options.svg, "FILE");
  options.html = app.add_option("--html", request.html,
                                "Write a page that plays every step, for up\n"
                                "to " +
                                    std::to_string(kMostPageValues) +
                                    " values, in FILE; it opens offline\n"
                                    "in a browser. Built with its WebAssembly\n"
                                    "module, the page also sorts values typed\n"
                                    "or generated in it, with this program's\n"
                                    "code. An earlier FILE is replaced\n"
                                    "only by a whole new one. FILE - writes the\n"
                                    "page to standard output, instead of the\n"
                                    "transcript. Default: no page");
  lastValueCounts(options.html, "FILE");
  options.handout = app.add_option("--handout", request.handout,
                                   "Write the page of --html in FILE as it\n"
                                   "prints: every pass drawn and tabled, the\n"
                                   "results, and a sheet to sort the values\n"
                                   "on by hand. FILE - writes it to standard\n"
                                   "output. Default: no handout");
  lastValueCounts(options.handout, "FILE");
}

// How the values are sorted, and what beside them: --order and --versus.
void addSortOptions(CLI::App& app, Request& request, Options& options) {
  options.order = app.add_option("--order", request.orderText,
                                 "Sort into largest-first (non-increasing) or\n"
                                 "smallest-first (non-decreasing) order.\n"
                                 "Default: largest-first");
  lastValueCounts(options.order, "ORDER");
  options.versus = app.add_option("--versus", request.versusText,
                                  "Sort a second input beside the first and\n"
                                  "set the two side by side: in-order (the\n"
                                  "values sorted), reversed (the other way\n"
                                  "round), shuffled (by --seed), equal (copies\n"
                                  "of the first value), other-order (the same\n"
                                  "values, the other order), or values such\n"
                                  "as 4,8,1. With --html the page holds both.\n"
                                  "Default: one run");
  lastValueCounts(options.versus, "KIND");
}

// Every option, --help and --version, and the help's usage and examples.
Options declareOptions(CLI::App& app, Request& request) {
  auto usage = std::make_shared<Usage>();
  usage->column_width(kHelpColumn);
  app.formatter(usage);
  app.footer(kExamples);
  app.set_version_flag("--version",
                       std::string(kProgram) + " " + INSERTION_SORT_VERSION +
                           " (page input panel: " + INSERTION_SORT_PAGE_PANEL + ")",
                       "Print the name and version and exit")
      ->disable_flag_override();
  Options options;
  addInputOptions(app, request, options);
  addTranscriptOptions(app, options);
  addOutputOptions(app, request, options);
  addSortOptions(app, request, options);
  addSweepOptions(app, request.sweep);
  // Unknown options are reported in this program's own words below.
  app.allow_extras();
  // A flag takes no value, the help and version flags included.
  app.get_help_ptr()->disable_flag_override();
  return options;
}

// After parsing: what was given, read into `request`, and the mixes that
// cannot be refused.
void readParsed(const CLI::App& app, const Options& options, Request& request) {
  // CLI11 hands the end-of-options mark on as well.
  const std::vector<std::string> extras = app.remaining();
  const auto unknown = std::find_if(extras.begin(), extras.end(),
                                    [](const std::string& extra) { return extra != "--"; });
  if (unknown != extras.end()) {
    const std::string meant = closestOption(app, *unknown);
    throw UsageProblem{quotedToken(*unknown) + " is not an option" +
                       (meant.empty() ? "" : "; did you mean " + meant + "?")};
  }
  // The later of --trace and --no-trace wins, as with most tools.
  for (const CLI::Option* option : app.parse_order()) {
    if (option == options.trace || option == options.noTrace) {
      request.trace = option == options.trace ? 1 : 0;
    }
  }
  request.sizeGiven = options.size->count() > 0;
  request.shapeGiven = options.shape->count() > 0;
  request.seedGiven = options.seed->count() > 0;
  request.svgGiven = options.svg->count() > 0;
  request.htmlGiven = options.html->count() > 0;
  request.handoutGiven = options.handout->count() > 0;
  request.versusGiven = options.versus->count() > 0;
  request.steps = options.steps->count() > 0;
  if (options.order->count() > 0) {
    const std::string orderProblem = parseSortOrder(request.orderText, request.order);
    if (!orderProblem.empty()) {
      throw UsageProblem{orderProblem};
    }
  }
  // A sweep makes its own inputs and shows no passes: what is listed here is
  // refused together with --sweep.
  const std::string sweepMix =
      sweepMixProblem(request.sweep, {options.size, options.trace, options.noTrace, options.steps,
                                      options.html, options.handout, options.versus});
  if (!sweepMix.empty()) {
    throw UsageProblem{sweepMix};
  }
  const std::string clash = outputClash({options.svg, options.html, options.handout});
  if (!clash.empty()) {
    throw UsageProblem{clash};
  }
  if (request.versusGiven && request.svgGiven) {
    // The picture draws one run's passes; the second would be left out unsaid.
    throw UsageProblem{"--svg draws one run: it cannot be given together with --versus"};
  }
}

}  // namespace

int usageError(const std::string& message, const std::string& hint) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information%s%s.\n", kProgram,
               message.c_str(), kProgram, hint.empty() ? "" : "; ", hint.c_str());
  return kUsageStatus;
}

// Wrapped by hand: CLI11 prints descriptions as they are, indenting the lines
// after the first of an option's to its column. The limits are written in
// from explore_limits.h; each takes the place its digits took.
std::string programDescription() {
  return "Sorts integers into non-increasing order (largest first), or with --order\n"
         "smallest-first into non-decreasing order, with the counted insertion sort,\n"
         "and shows its work: the values, the array after every pass, the sorted\n"
         "values, the results block of insertion-sort-practice, the input's\n"
         "inversions and the fewest and most compares and swaps any input of its size\n"
         "costs. --versus sorts a second input beside it and sets the two side by side.\n"
         "A swap here is one element write: a shift one place right, or the put-down.\n"
         "\n"
         "The values are the operands, or, without operands and --size, standard input;\n"
         "whitespace and/or commas separate them, so a listing line of either program\n"
         "reads back as it is. At most " +
         std::to_string(kMostValues) +
         " values, each within int. With --size they\n"
         "are generated, the same for the same seed on every machine, and a line after\n"
         "the heading says how to get them again, as in\n"
         "  Values: --size 12 --shape random --seed 1734739200\n"
         "\n"
         "--sweep runs the doubling experiment instead: R draws of each shape and size,\n"
         "their fewest, mean and most compares and swaps beside the exact average, as a\n"
         "table or CSV on standard output, the same for the same seed on every machine.\n"
         "On a terminal, standard error shows its progress.\n";
}

Request parseCommandLine(CLI::App& app, int argc, char** argv) {
  Request request;
  const Options options = declareOptions(app, request);
  const std::string problem = optionProblem(app, std::vector<std::string>(argv + 1, argv + argc));
  if (!problem.empty()) {
    throw UsageProblem{problem};
  }
  app.parse(argc, argv);
  readParsed(app, options, request);
  return request;
}
