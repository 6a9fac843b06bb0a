#include "pass_record.h"

#include <initializer_list>
#include <string>

#include "counts_since.h"
#include "sort_order.h"

namespace {

// `text` with each '#' in it replaced by the next of `numbers`, so that every
// message below is made by this one loop.
std::string filled(const char* text, std::initializer_list<long long> numbers) {
  std::string made;
  const long long* number = numbers.begin();
  for (; *text != '\0'; ++text) {
    if (*text == '#' && number != numbers.end()) {
      made += std::to_string(*number++);
    } else {
      made += *text;
    }
  }
  return made;
}

}  // namespace

void PassRecorder::passEnds(const int* a, int N, int i) {
  const PassSteps& steps = steps_;
  if (steps.down >= 0) {
    pass_.down = steps.down;
  }
  pass_.stop = steps.stop;
  pass_.compares = counted_.compares();
  pass_.writes = counted_.swaps();
  const long long comparesTold = static_cast<long long>(steps.won) + steps.lost;
  const long long writesTold = static_cast<long long>(steps.shifts) + steps.placements;
  const long long moved = i - pass_.down;
  const bool stopped = pass_.stop != PassRecord::kReachedFront;
  const long long compares = moved + (stopped ? 1 : 0);
  const long long writes = moved > 0 ? moved + 1 : 0;
  if (comparesTold != pass_.compares || writesTold != pass_.writes) {
    fail(i, filled("reported # compares and # writes but counted # and #",
                   {comparesTold, writesTold, pass_.compares, pass_.writes}));
  } else if (steps.won != moved || steps.shifts != moved) {
    fail(i, filled("won # compares and shifted # values but moved # places",
                   {steps.won, steps.shifts, moved}));
  } else if (steps.lost > 1 || (steps.lost == 1 && steps.won != steps.wonAtLoss) ||
             stopped == (pass_.down == 0)) {
    fail(i, "did not stop once, at its last compare, short of the front");
  } else if (compares != pass_.compares || writes != pass_.writes) {
    fail(i, filled("replays into # compares and # writes but counted # and #",
                   {compares, writes, pass_.compares, pass_.writes}));
  } else if (a[pass_.down] != pass_.held) {
    fail(i, filled("held # but left # where it went down", {pass_.held, a[pass_.down]}));
  }
  if (passes_.empty()) {
    // Room for every pass of the sort at once: the first pass is pass 1.
    passes_.reserve(static_cast<std::size_t>(N > i ? N - i : 1));
  }
  passes_.push_back(pass_);
}

void PassRecorder::fail(int i, const std::string& what) {
  if (problem_.empty()) {
    problem_ = filled("pass # ", {i}) + what;
  }
}
