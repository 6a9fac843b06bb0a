// The page's doubling experiment in its WebAssembly module: the program's own
// sweep (explore/sweep/) and growth picture (explore/pictures/growth_svg.*),
// compiled a second time for the browser. The page's Experiment part
// (experiment.js) fills in the request's texts, begins the sweep, and runs it
// a bounded piece at a time between the frames it draws, reading how far it
// has got; the table's cells, the CSV and the picture come out as text, made
// by the same code as the program's. Nothing here knows of files, terminals
// or options.
//
// One sweep at a time, held here: fill the texts with sweep_text_buffer(),
// call sweep_begin(), then sweep_step() until it returns 0 or the page stops
// calling it; the rows finished so far can be read at any moment.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generate.h"
#include "growth_svg.h"
#include "sweep.h"
#include "value_reader.h"

#define EXPORTED(name) extern "C" __attribute__((export_name(#name)))

namespace {

// The texts the page fills in, each as the terminal's option takes it, and
// their names (sweep_text_name), by which the page finds their numbers.
enum Text : int { kRangeText, kRepeatText, kShapeText, kSeedText, kOrderText, kTexts };
constexpr const char* kTextNames[kTexts] = {"range", "repeat", "shape", "seed", "order"};
std::string texts[kTexts];
int problemText = -1;  // the text sweep_begin() last refused, -1 for none

// What sweep_text() writes, and their names (sweep_write_name).
enum Write : int { kCsvWrite, kSvgWrite, kOptionsWrite, kHeadingWrite, kWrites };
constexpr const char* kWriteNames[kWrites] = {"csv", "svg", "options", "heading"};

// The most draws per size the page makes: enough for any lesson's means, and
// a mistyped 100000 does not start hours of work.
constexpr int kMostPageRepeat = 1000;

std::unique_ptr<SweepRun> run;
std::vector<SweepBlock> blocks;  // of the rows when sweep_table() was last called
std::string result;              // what sweep_text() made last
std::string message;

}  // namespace

// Room for `bytes` bytes of the text `which` (see sweep_text_name: the
// range FROM..TO, the draws per size, the shape or "all", the seed, the
// order); where the page writes them.
EXPORTED(sweep_text_buffer) char* sweepTextBuffer(int which, unsigned bytes) {
  if (which < 0 || which >= kTexts) {
    return nullptr;
  }
  texts[which].assign(bytes, '\0');
  return texts[which].data();
}

// Reads the texts as the program reads --order, --seed, --sweep, --repeat
// and --shape, in that order, and begins the sweep: 0, or 1 with
// sweep_problem_text() the text that is wrong and sweep_message() saying
// how, in the program's words; the sweep before is then kept.
EXPORTED(sweep_begin) int sweepBegin() {
  SweepPlan plan;
  const auto refuse = [](Text text) {
    problemText = text;
    return 1;
  };
  problemText = -1;
  message = parseSortOrder(texts[kOrderText], plan.order);
  if (!message.empty()) {
    return refuse(kOrderText);
  }
  message = parseSweepSeed(texts[kSeedText], plan.seed);
  if (!message.empty()) {
    return refuse(kSeedText);
  }
  message = parseSweepRange(texts[kRangeText], plan.from, plan.to);
  if (!message.empty()) {
    return refuse(kRangeText);
  }
  message = parseRepeat(texts[kRepeatText], kMostPageRepeat,
                        ", the most draws per size the page makes", plan.repeat);
  if (!message.empty()) {
    return refuse(kRepeatText);
  }
  message = parseSweepShapes(texts[kShapeText], plan.shapes);
  if (!message.empty()) {
    return refuse(kShapeText);
  }
  run = std::make_unique<SweepRun>(plan);
  blocks.clear();
  return 0;
}
EXPORTED(sweep_problem_text) int sweepProblemText() { return problemText; }

// The names of the texts and of what sweep_text() writes, by number from 0;
// null past the last.
EXPORTED(sweep_text_name) const char* sweepTextName(int k) {
  return k >= 0 && k < kTexts ? kTextNames[k] : nullptr;
}
EXPORTED(sweep_write_name) const char* sweepWriteName(int k) {
  return k >= 0 && k < kWrites ? kWriteNames[k] : nullptr;
}

// Sorts on for about `budget` compares, never stopping inside a pass: 1
// while there is more to do, 0 once the sweep is done (or none was begun).
EXPORTED(sweep_step) int sweepStep(unsigned budget) {
  return run != nullptr && run->step(budget) ? 1 : 0;
}

// How far the sweep has got: the part of its work done (0 to 1), the shape
// (by its place in the --help list) and size under way, and its draws done.
EXPORTED(sweep_progress) double sweepProgress() { return run ? run->progress() : 0; }
EXPORTED(sweep_shape) int sweepShape() { return run ? static_cast<int>(run->shape()) : 0; }
EXPORTED(sweep_n) int sweepN() { return run ? run->n() : 0; }
EXPORTED(sweep_draws_done) int sweepDrawsDone() { return run ? run->drawsDone() : 0; }
EXPORTED(sweep_repeat) int sweepRepeat() { return run ? run->plan().repeat : 0; }
// The rows finished: sizes whose draws are all done.
EXPORTED(sweep_rows) int sweepRows() { return run ? static_cast<int>(run->rows().size()) : 0; }

// The text `which` (see sweep_write_name) of the rows finished: the CSV of
// --csv, the growth picture of --svg, the options that run the same sweep
// at the terminal, or the heading the table starts with; read with
// sweep_result(): its length.
EXPORTED(sweep_text) unsigned sweepText(int which) {
  result.clear();
  if (run) {
    const std::vector<SweepRow>& rows = run->rows();
    switch (which) {
      case kCsvWrite:
        result = sweepCsv(rows);
        break;
      case kSvgWrite:
        result = growthSvg(rows, sweepOptions(run->plan()));
        break;
      case kOptionsWrite:
        result = sweepOptions(run->plan());
        break;
      case kHeadingWrite:
        result = sweepHeading(run->plan());
        break;
      default:
        break;
    }
  }
  return static_cast<unsigned>(result.size());
}
EXPORTED(sweep_result) const char* sweepResult() { return result.c_str(); }

// The table of the rows finished, as sweepBlocks() gives it: the number of
// blocks, then each block's title, lines and cells.
EXPORTED(sweep_table) int sweepTable() {
  blocks = run ? sweepBlocks(run->rows()) : std::vector<SweepBlock>();
  return static_cast<int>(blocks.size());
}
EXPORTED(sweep_block_title) const char* sweepBlockTitle(int block) {
  return block >= 0 && block < static_cast<int>(blocks.size())
             ? blocks[static_cast<std::size_t>(block)].title.c_str()
             : "";
}
EXPORTED(sweep_block_lines) int sweepBlockLines(int block) {
  return block >= 0 && block < static_cast<int>(blocks.size())
             ? static_cast<int>(blocks[static_cast<std::size_t>(block)].lines.size())
             : 0;
}
EXPORTED(sweep_cell) const char* sweepCell(int block, int line, int column) {
  if (line < 0 || line >= sweepBlockLines(block) || column < 0 || column >= kSweepColumns) {
    return "";
  }
  return blocks[static_cast<std::size_t>(block)]
      .lines[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)]
      .c_str();
}

// The table's headings: kSweepColumns of them, the first kComparesColumns
// after n the compares', the rest the swaps'.
EXPORTED(sweep_columns) int sweepColumns() { return kSweepColumns; }
EXPORTED(sweep_compares_columns) int sweepComparesColumns() { return kComparesColumns; }
EXPORTED(sweep_column_name) const char* sweepColumnName(int column) {
  return column >= 0 && column < kSweepColumns ? kSweepColumnNames[column] : "";
}

// The choices of the page's Shape field, by number from 0: the shapes and
// all; null past the last. The orders are sort_module.cpp's order_name().
EXPORTED(sweep_shape_choice) const char* sweepShapeChoice(int k) {
  const std::vector<Shape> shapes = allShapes();
  if (k >= 0 && k < static_cast<int>(shapes.size())) {
    return shapeName(shapes[static_cast<std::size_t>(k)]);
  }
  return k == static_cast<int>(shapes.size()) ? "all" : nullptr;
}

EXPORTED(sweep_message) const char* sweepMessage() { return message.c_str(); }
EXPORTED(sweep_message_length) unsigned sweepMessageLength() {
  return static_cast<unsigned>(message.size());
}
EXPORTED(sweep_most_repeat) int sweepMostRepeat() { return kMostPageRepeat; }
EXPORTED(sweep_most_size) int sweepMostSize() { return static_cast<int>(kMostValues); }
