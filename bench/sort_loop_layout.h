// The loop hint of the counted sort, for the benchmarks' uncounted sort, so
// that timing one against the other measures the counting and nothing else.
// observed_sort.h keeps its own copy so that the library's headers need no
// other: change both together. Goes with the loop-alignment flags of the
// insertion_sort_loop_layout target (see the top-level CMakeLists.txt).
#ifndef SORT_LOOP_LAYOUT_H
#define SORT_LOOP_LAYOUT_H

// Marks a loop condition that nearly always holds, so that the compiler lays
// the loop out for going round; without it g++ guesses fewer than one round
// per pass and does not align the loop. A macro, because the hint has to sit
// on the branch itself, not behind a call.
#define NEARLY_ALWAYS(condition) \
  (__builtin_expect_with_probability(static_cast<long>(condition), 1, 0.99) != 0)

#endif  // SORT_LOOP_LAYOUT_H
