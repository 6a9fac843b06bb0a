// How far insertion-sort-explore and its page go, once for all of them: the
// program's checks, its --help, the page's module and its panel read these,
// so that no message, help line or page says another number.
#ifndef EXPLORE_EXPLORE_LIMITS_H
#define EXPLORE_EXPLORE_LIMITS_H

#include <cstddef>
#include <cstdint>
#include <limits>

// The most values one run sorts: the sort's int counters stay exact for one
// sort of up to 65535 values, and its worst case at 65536 overflows them.
constexpr std::size_t kMostValues = 65535;

// The most values the step-through page plays, as --html writes it or as
// typed into it: the narration of n values is about n^2/2 steps, half a
// million at 1000.
constexpr int kMostPageValues = 1000;

// The most values --steps and --trace tell: the page plays every step
// --steps tells, so it is the page's limit.
constexpr std::size_t kMostNarrated = kMostPageValues;

// The most values --svg draws: a picture shows no more legibly.
constexpr std::size_t kMostDrawn = 64;

// Up to this many values the trace is on by default.
constexpr std::size_t kMostTraced = 20;

// The largest seed: the generator takes 32 bits (generate.h).
constexpr long long kMostSeed = std::numeric_limits<std::uint32_t>::max();

#endif  // EXPLORE_EXPLORE_LIMITS_H
