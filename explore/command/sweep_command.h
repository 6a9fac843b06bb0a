// insertion-sort-explore --sweep: its options, the checks of how they mix
// with the others, and the run itself (progress on a terminal, Ctrl-C, the
// table or CSV, the growth picture).
#ifndef EXPLORE_SWEEP_COMMAND_H
#define EXPLORE_SWEEP_COMMAND_H

#include <CLI/CLI.hpp>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "sweep.h"

// The sweep's options as the command line gave them.
struct SweepRequest {
  std::string range;
  std::string repeat = "10";
  bool csv = false;
  const CLI::Option* sweep = nullptr;
  const CLI::Option* repeatOption = nullptr;
  const CLI::Option* csvOption = nullptr;

  [[nodiscard]] bool asked() const { return sweep != nullptr && sweep->count() > 0; }
};

// Declares --sweep, --repeat and --csv, filling `request` when parsed.
void addSweepOptions(CLI::App& app, SweepRequest& request);

// After parsing: "" or the problem of a mix that cannot be, in the words of
// an error line: one of `notWithSweep` given together with --sweep, or
// --repeat or --csv without it.
std::string sweepMixProblem(const SweepRequest& request,
                            std::initializer_list<const CLI::Option*> notWithSweep);

// What a sweep is to do, read and checked, and where its results go.
struct SweepCommand {
  SweepPlan plan;
  bool seedGiven = false;
  bool csv = false;
  std::optional<std::string> svg;  // the growth picture's file, if one is asked for
};

// Reads the request, the --shape text ("all" or a shape), the seed and the
// order into `command`. Returns "" or the problem in the words of an error line.
std::string planSweep(const SweepRequest& request, const std::string& shape, std::uint32_t seed,
                      bool seedGiven, SortOrder order, const std::optional<std::string>& svg,
                      SweepCommand& command);

// Runs the sweep and writes its results; returns the exit status (0, or 1
// when standard output or the picture could not be written). `program` is
// the name error lines start with.
int runSweep(const SweepCommand& command, const char* program);

#endif  // EXPLORE_SWEEP_COMMAND_H
