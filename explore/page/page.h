// The step-through page of --html: one HTML file, with its style and script
// inside and a Content-Security-Policy that lets nothing else in, that plays
// the steps of the counted sort from what a PassRecorder recorded.
#ifndef EXPLORE_PAGE_H
#define EXPLORE_PAGE_H

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "observed_sort.h"
#include "page_record.h"
#include "pass_record.h"

// What the page is made from: the input, its passes in the order it was
// sorted into, and the counts of the results block, which the page's last
// step must reach.
struct PageInput {
  std::vector<int> values;
  std::vector<PassRecord> passes;
  long long compares = 0;
  long long swaps = 0;
  SortOrder order = SortOrder::largestFirst;
};

// A second run, beside the first (--versus): its kind, as --versus names it
// ("in-order", "reversed", "shuffled", "equal", "other-order"), or "values"
// for values given; the seed of the shuffle, for "shuffled"; the run; and,
// as the terminal's table and sentence have them (side_by_side.h), the two
// runs' names and the sentence that sets them against each other.
struct PageVersus {
  std::string kind;
  std::uint32_t seed = 0;
  PageInput run;
  std::string firstLabel;
  std::string secondLabel;
  std::string sentence;
};

// The data the page carries, as JSON, for one run:
//   "order"     "largest-first" or "smallest-first", the order it was sorted into
//   "values"    the input, and "range" the span its bars take ({"lowest",
//               "highest"}, zero included)
//   "passes"    three arrays, a pass each: "held", "down" (0-based) and "stop",
//               the result of the compare that stopped the held value (0
//               equal, -1 largest first, 1 smallest first), null where it
//               reached the front
//   "words"     the narration's templates by name (step_words.h) in that
//               order's words, compareLine among them, and "swapMeaning"
//   "results"   {"compares", "swaps"}: the results block's counts
//   "bounds"    {"fewestCompares", "mostCompares", "fewestSwaps", "mostSwaps"}:
//               what any input of this size costs
// The inversions are the shifts: the sum over the passes of pass - down.
// With a second run, the first run's data also has
//   "versus"    {"kind": PageVersus's kind, "seed": for "shuffled" only,
//                "run": the second run's data, the fields above, "labels":
//                [the first run's name, the second's], "sentence"}
nlohmann::json pageData(const PageInput& input, const PageVersus* versus = nullptr);

// `data` as text that can stand inside a <script> element: every '<' is
// written \u003c, so no "</script>" or "<!--" can end or change the element.
std::string scriptSafeJson(const nlohmann::json& data);

// How the page opens: at its steps, or as its handout (--handout): the
// passes drawn and tabled for paper, and a sheet to fill in by hand, which
// is also what printing the page gives. The handout's data has
//   "handout"   true
// besides the fields above.
enum class PageForm { steps, handout };

// The whole page, of one run or of two.
std::string stepPage(const PageInput& input, const PageVersus* versus = nullptr,
                     PageForm form = PageForm::steps);

#endif  // EXPLORE_PAGE_H
