/*
 * Does the seldom-needed work of PassRecorder: wording the first pass whose steps do not add up,
 * and making room for the records. passEnds() completes pass_ before it calls fail(), because the
 * message quotes its figures. It calls makeRoom() whenever the vector is full.
 */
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
    // A '#' with no number left for it stays as it is.
    if (*text == '#' && number != numbers.end()) {
      made += std::to_string(*number++);
    } else {
      made += *text;
    }
  }
  return made;
}

}  // namespace

void PassRecorder::fail(const int* a, int i, Fault fault, const PassSteps& steps) {
  if (!problem_.empty()) {
    return;
  }
  // A value taken from index 5 and put down at 2 moved 3 places: replayed, that is 3 won compares,
  // one more if it was stopped, and 4 writes, the placement included.
  const long long moved = i - pass_.down;
  const bool stopped = pass_.stop != PassRecord::kReachedFront;
  std::string what;
  switch (fault) {
    case Fault::none:
      return;
    case Fault::toldNotCounted:
      what = filled(
          "reported # compares and # writes but counted # and #",
          {static_cast<long long>(steps.won) + steps.lost,
           static_cast<long long>(steps.shifts) + steps.placements, pass_.compares, pass_.writes});
      break;
    case Fault::wonNotMoved:
      what = filled("won # compares and shifted # values but moved # places",
                    {steps.won, steps.shifts, moved});
      break;
    case Fault::stopNotLast:
      what = "did not stop once, at its last compare, short of the front";
      break;
    case Fault::replayNotCounted:
      what = filled(
          "replays into # compares and # writes but counted # and #",
          {moved + (stopped ? 1 : 0), moved > 0 ? moved + 1 : 0, pass_.compares, pass_.writes});
      break;
    case Fault::notHeld:
      what = filled("held # but left # where it went down", {pass_.held, a[pass_.down]});
      break;
  }
  problem_ = filled("pass # ", {i}) + what;
}

void PassRecorder::makeRoom(int N, int i) {
  if (passes_.empty()) {
    // Room for every pass of the sort at once: the first pass is pass 1.
    passes_.reserve(static_cast<std::size_t>(N > i ? N - i : 1));
  } else {
    // Doubling, rather than adding one, keeps the copying linear in the number of passes.
    passes_.reserve(2 * passes_.size());
  }
}
