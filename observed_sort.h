// The counted insertion sort of sorting.h, telling an observer about every
// step it takes: this is the one loop of the sort, and insertionSortDescending()
// is this sort with an observer that does nothing, or one that prints the
// pass trace. It sorts largest first, as insertionSortDescending() does, or
// smallest first: the order is a template parameter, so either way the loop
// is the same code with one constant changed.
//
// The observer is a template parameter, so one that ignores an event costs
// nothing for it: derive from SortObserver, whose members all do nothing,
// and hide the ones you need. In the order the sort calls them, for each pass
// i from 1 to N - 1:
//
//   passBegins(i, key)     pass i holds key, the value at a[i]
//   compared(j, value, r)  compare(key, a[j]) returned r, a[j] being value;
//                          j runs from i - 1 down
//   shifted(j)             the held value moves on past a[j] (r was 1 for
//                          largest first, -1 for smallest first): a[j] was
//                          copied into a[j + 1]
//   placed(j)              key was stored into a[j]; only when it moved (j < i)
//   passEnds(a, N, i)      the pass is over; a[0..N-1] as it now stands
//
// A pass whose value stays makes one compare (r is 0, or the other sign) and
// no placement; a value that travels to the front makes no compare against
// the front. Equal values stop the held value in either order, so the sort is
// stable both ways.
//
// The counts are those of sorting.h, made by the same code: every compare is
// compare()'s, inline (countedCompare() below, which compare() is, and its
// threeWay()). For an observer that hides compared() or shifted(), each
// compare is counted as it is made, so compareCount is up to date in
// compared(); for one that hides neither, and so is told nothing while a
// pass compares, the pass counts its compares in a register and adds them to
// compareCount once they are over, before placed() and passEnds(). A pass adds
// its writes to swapCount when it puts its value down, so swapCount is up to
// date in placed() and passEnds(). An observer that wants the writes so far
// in the middle of a pass adds the shifts it was told of to the count it read
// at passBegins().
//
// An observer may throw (one that records steps can run out of memory); the
// sort throws nothing of its own, and what an observer throws is harmless:
// the exception leaves the sort with the array holding the same values as
// before, none lost or doubled, and swapCount counting every write made.
// Thrown from compared() or shifted(), the held value is put down in the
// hole its pass had reached (one more write, counted with the shifts before
// it), so that the array is a reordering of what it was, not necessarily in
// order; thrown from passBegins(), placed() or passEnds(), nothing is
// pending. An observer whose calls are all noexcept, as SortObserver's are,
// costs nothing for this: the sort then keeps no record of the pass for it.
#ifndef INSERTION_SORT_OBSERVED_SORT_H
#define INSERTION_SORT_OBSERVED_SORT_H

#include <type_traits>
#include <utility>

#include "sorting.h"

// The order the sort puts the values in. Largest first is the order of
// insertionSortDescending() and of sorting.h's cost model; smallest first
// mirrors it: the held value moves on past a greater neighbour, so input in
// non-decreasing order costs n - 1 compares and strictly decreasing input is
// the worst case.
enum class SortOrder { largestFirst, smallestFirst };

struct SortObserver {
  void passBegins(int /*i*/, int /*key*/) noexcept {}
  void compared(int /*j*/, int /*value*/, int /*result*/) noexcept {}
  void shifted(int /*j*/) noexcept {}
  void placed(int /*j*/) noexcept {}
  void passEnds(const int* /*a*/, int /*N*/, int /*i*/) noexcept {}
};

// The observer that insertionSortDescending(a, N, true) sorts with: after
// every pass, an empty line, "after pass #i (i sorted items at left)" and the
// array, through printArr().
struct PassTrace : SortObserver {
  static void passEnds(const int* a, int N, int i);
};

// Marks a loop condition that nearly always holds, so that the compiler lays
// the loop out for going round; without it g++ guesses fewer than one round
// per pass and does not align the loop. A macro, because the hint has to sit
// on the branch itself; undefined again at the end of this header.
#if defined(__has_builtin)
#if __has_builtin(__builtin_expect_with_probability)
#define INSERTION_SORT_NEARLY_ALWAYS(condition) \
  (__builtin_expect_with_probability(static_cast<long>(condition), 1, 0.99) != 0)
#endif
#endif
#ifndef INSERTION_SORT_NEARLY_ALWAYS
#define INSERTION_SORT_NEARLY_ALWAYS(condition) (condition)
#endif

// The sort is inlined into every caller. Called out of line from
// insertionSortDescending(), g++ 12 allocated the untraced inner loop's
// registers so that every round took a copy and an extra jump, and counting
// measured 1.9x the uncounted sort on random input (bench/count-overhead);
// inlined, the loop is back to its eight instructions and one jump back.
#if defined(__GNUC__)
#define INSERTION_SORT_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define INSERTION_SORT_ALWAYS_INLINE inline
#endif

namespace insertion_sort_detail {

// Counts in unsigned arithmetic, where going past INT_MAX is defined: the
// total wraps modulo 2^32 instead of being signed overflow, and within the
// range the result is the same. Converting back is modular in g++ and clang++
// (and in C++20 by the standard). The same instructions as a signed add.
inline int countUp(int counter, unsigned amount) {
  return static_cast<int>(static_cast<unsigned>(counter) + amount);
}

// Whether the observer's calls in the middle of a pass, where the held value
// is off the array, can throw.
template <class Observer>
constexpr bool kMayThrowInPass = !noexcept(std::declval<Observer&>().compared(0, 0, 0)) ||
                                 !noexcept(std::declval<Observer&>().shifted(0));

// Puts the held value down where its pass had got to, and counts the writes,
// if the pass is left by an exception from the observer; does nothing once
// the pass has reached its end. For an observer that cannot throw there, the
// sort uses NoPendingValue instead, which does nothing at all.
class PendingValue {
 public:
  PendingValue(int* start, int* const& hole, int key) : start_(start), hole_(hole), key_(key) {}
  ~PendingValue() {
    if (start_ != nullptr && hole_ != start_) {
      *hole_ = key_;
      swapCount = countUp(swapCount, static_cast<unsigned>(start_ - hole_) + 1U);
    }
  }
  PendingValue(const PendingValue&) = delete;
  PendingValue& operator=(const PendingValue&) = delete;
  PendingValue(PendingValue&&) = delete;
  PendingValue& operator=(PendingValue&&) = delete;
  void done() { start_ = nullptr; }

 private:
  int* start_;
  int* const& hole_;
  int key_;
};

struct NoPendingValue {
  NoPendingValue(int* /*start*/, int* const& /*hole*/, int /*key*/) noexcept {}
  void done() noexcept {}
};

// What compare() of sorting.h returns, without the counting: 1 if a > b, -1
// if a < b, 0 if equal.
inline int threeWay(int a, int b) {
  if (a > b) {
    return 1;
  }
  if (a < b) {
    return -1;
  }
  return 0;
}

// compare() of sorting.h, which is this function: it adds 1 to compareCount,
// then returns threeWay(a, b). Here in the header, so that the sort's loop,
// wherever it is compiled (the library, the explorer, the page's module), has
// the compare inlined; called in sorting.cpp, from another file, it was a
// call on every step.
inline int countedCompare(int a, int b) {
  compareCount = countUp(compareCount, 1U);
  return threeWay(a, b);
}

// Whether the observer hides neither compared() nor shifted() of
// SortObserver, so that nothing is told while a pass compares and shifts.
template <class Observer, class = void>
struct TellsNothingInPass : std::false_type {};
template <class Observer>
struct TellsNothingInPass<
    Observer,
    std::enable_if_t<
        std::is_same_v<decltype(&Observer::compared), decltype(&SortObserver::compared)> &&
        std::is_same_v<decltype(&Observer::shifted), decltype(&SortObserver::shifted)>>>
    : std::true_type {};

// How a pass counts its compares. Each into compareCount as it is made, for
// an observer that is told of them and may read the counter in between...
struct EachCompareCounted {
  static int compare(int a, int b) { return countedCompare(a, b); }
  static void passCompared(unsigned /*shifts*/, bool /*stoppedByCompare*/) {}
};

// ...or, for one told nothing until the pass's compares are over, all at
// once when they are over, before placed() and passEnds(), so the counters
// are up to date at every call the observer gets: a pass compares the held
// value once with each value it moves past, and once more with the value
// that stops it, unless it reached the front. Counted so, the loop keeps
// no count of its own (the page's module's sweep took 0.9 of its time in
// Node.js, and g++ compiles the explorer's loop as it compiles the
// library's).
struct PassComparesCounted {
  static int compare(int a, int b) { return threeWay(a, b); }
  static void passCompared(unsigned shifts, bool stoppedByCompare) {
    compareCount = countUp(compareCount, shifts + (stoppedByCompare ? 1U : 0U));
  }
};

template <class Observer>
using PassCounter = std::conditional_t<TellsNothingInPass<Observer>::value, PassComparesCounted,
                                       EachCompareCounted>;

// What compare(key, a[j]) returns when the held value moves on past a[j]:
// key is greater for largest first, smaller for smallest first.
template <SortOrder Order>
constexpr int kMovesOnResult = Order == SortOrder::largestFirst ? 1 : -1;

// One counted compare of the held value with a[j], told to the observer:
// whether the held value moves on past it.
template <SortOrder Order, class Observer, class Counter>
inline bool movesPast(Observer& observer, Counter& counter, int key, int j, int value) {
  const int result = counter.compare(key, value);
  observer.compared(j, value, result);
  return result == kMovesOnResult<Order>;
}

}  // namespace insertion_sort_detail

// Passes first to last - 1 of the sort of a[0..N-1] (1 <= first, last <= N),
// a[0..first-1] being as the passes before left it: the sort in pieces, for
// work that must stop between passes and go on later (the page's sweep runs
// between the frames it draws). Running passes 1 to 2, then 3 to N - 1 does
// exactly what insertionSortObserved() does, which is passes 1 to N - 1.
template <SortOrder Order = SortOrder::largestFirst, class Observer>
INSERTION_SORT_ALWAYS_INLINE void insertionSortPasses(int* __restrict a, int N, int first, int last,
                                                      Observer& observer) {
  for (int i = first; i < last; ++i) {
    const int key = a[i];
    observer.passBegins(i, key);
    int* hole = a + i;  // where the held value would go if placed now
    {
      using Pending = std::conditional_t<insertion_sort_detail::kMayThrowInPass<Observer>,
                                         insertion_sort_detail::PendingValue,
                                         insertion_sort_detail::NoPendingValue>;
      Pending pending(a + i, hole, key);
      insertion_sort_detail::PassCounter<Observer> counter;
      // Where sorting takes time, the held value passes many placed values.
      while (INSERTION_SORT_NEARLY_ALWAYS(
          hole != a && insertion_sort_detail::movesPast<Order>(
                           observer, counter, key, static_cast<int>(hole - a) - 1, hole[-1]))) {
        *hole = hole[-1];
        --hole;
        observer.shifted(static_cast<int>(hole - a));
      }
      counter.passCompared(static_cast<unsigned>(a + i - hole), hole != a);
      pending.done();
    }
    if (hole != a + i) {
      *hole = key;
      // The shifts and the placement.
      swapCount =
          insertion_sort_detail::countUp(swapCount, static_cast<unsigned>(a + i - hole) + 1U);
      observer.placed(static_cast<int>(hole - a));
    }
    observer.passEnds(a, N, i);
  }
}

// Sorts a[0..N-1] into non-increasing order as insertionSortDescending()
// does, with the same compares, writes and counts, telling `observer` each
// step; insertionSortObserved<SortOrder::smallestFirst>(a, N, observer) sorts
// into non-decreasing order, counted the same way. `a` is restrict-qualified:
// a valid array never overlaps the counters, so with an observer that does
// nothing the compiler keeps both counts in registers for the whole sort.
template <SortOrder Order = SortOrder::largestFirst, class Observer>
INSERTION_SORT_ALWAYS_INLINE void insertionSortObserved(int* __restrict a, int N,
                                                        Observer& observer) {
  insertionSortPasses<Order>(a, N, 1, N, observer);
}

#undef INSERTION_SORT_NEARLY_ALWAYS
#undef INSERTION_SORT_ALWAYS_INLINE

#endif  // INSERTION_SORT_OBSERVED_SORT_H
