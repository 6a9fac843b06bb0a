// The loop layout the counted sort and the benchmarks' uncounted sort share,
// so that timing one against the other measures the counting and nothing
// else. Goes with the compile flags of the sort_loop_layout target (see
// CMakeLists.txt), which align the loops this hint marks.
#ifndef SORT_LOOP_LAYOUT_H
#define SORT_LOOP_LAYOUT_H

// Marks a loop condition that nearly always holds, so that the compiler lays
// the loop out for going round; without it g++ guesses fewer than one round
// per pass and does not align the loop. A macro, because the hint has to sit
// on the branch itself, not behind a call.
#define NEARLY_ALWAYS(condition) \
  (__builtin_expect_with_probability(static_cast<long>(condition), 1, 0.99) != 0)

#endif  // SORT_LOOP_LAYOUT_H
