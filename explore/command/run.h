// What the program does once its command line is read: a sort of the input
// with its transcript, the picture and the page, and the run beside it that
// --versus asks for; or the sweep.
#ifndef EXPLORE_RUN_H
#define EXPLORE_RUN_H

#include <optional>

#include "command_line.h"
#include "input.h"
#include "side_by_side.h"
#include "sweep_command.h"

// The run the request asks for, read and checked before any output.
struct Plan {
  Request request;
  Input input;
  std::optional<Versus> versus;
  SweepCommand sweep;
};

// Reads and checks what `request` asks for: the sweep's plan, or the input
// and --versus, with the values each output can show. Throws UsageProblem,
// or ReadFailure when standard input cannot be read.
Plan planRun(const Request& request);

// Runs the plan and writes what it asks for; returns the exit status (0, or
// 1 when standard output or a file could not be written).
int carryOut(const Plan& plan);

#endif  // EXPLORE_RUN_H
