// What the step-through page (--html) replays: each pass of the counted sort
// as the sort reported it, in three numbers, so that the page of half a
// million steps stays small. From a pass's numbers and the array it began
// with, the page expands every step: the held value wins i - down compares,
// each shifting its neighbour one place right, then loses one (stop) unless
// it reached the front, and goes down at `down` when it moved. No value is
// ever compared again to do it.
#ifndef EXPLORE_PAGE_RECORD_H
#define EXPLORE_PAGE_RECORD_H

#include <string>
#include <vector>

#include "counts_since.h"
#include "observed_sort.h"

struct PagePass {
  // The result of a pass's last compare when the held value reached the
  // front: it made none there.
  static constexpr int kReachedFront = 2;

  int held = 0;              // the value the pass held
  int down = 0;              // where it went down (0-based; the pass's i when it stayed)
  int stop = kReachedFront;  // the compare that stopped it: 0 equal, -1 smaller
};

// The most values the page plays, as --html writes it or as typed into it:
// the narration of n values is about n^2/2 steps, half a million at 1000.
constexpr int kMostPageValues = 1000;

// The span of the page's bars, which always takes in zero.
struct PageRange {
  int lowest = 0;
  int highest = 0;
};
PageRange pageRange(const std::vector<int>& values);

// Records every pass as the sort reports it, and checks what the three
// numbers will replay into against what the sort counted and did: the
// compares and writes they imply must be those read off the counters, the
// won compares must all come before the one that stopped the value, and the
// held value must stand where it went down. problem() says where not.
class PageRecorder : public SortObserver {
 public:
  void passBegins(int i, int key);
  void compared(int j, int value, int result);
  void shifted(int j);
  void placed(int j);
  void passEnds(const int* a, int N, int i);

  [[nodiscard]] const std::vector<PagePass>& passes() const { return passes_; }
  // Empty when every pass replays into what it counted.
  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  void fail(int i, const std::string& what);

  std::vector<PagePass> passes_;
  std::string problem_;
  PagePass pass_;
  CountsSince counted_;   // since the pass began
  long long won_ = 0;     // compares the held value won
  long long shifts_ = 0;  // shifts reported
  long long lost_ = 0;    // compares it lost: at most one, the last
  bool wonAfterLoss_ = false;
};

#endif  // EXPLORE_PAGE_RECORD_H
