// The step-through page of --html: one HTML file, with its style and script
// inside and a Content-Security-Policy that lets nothing else in, that plays
// the steps of the counted sort from what a PassRecorder recorded.
#ifndef EXPLORE_PAGE_H
#define EXPLORE_PAGE_H

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "page_record.h"
#include "pass_record.h"

// What the page is made from: the input, its passes, and the counts of the
// results block, which the page's last step must reach.
struct PageInput {
  std::vector<int> values;
  std::vector<PassRecord> passes;
  long long compares = 0;
  long long swaps = 0;
};

// The data the page carries, as JSON: the values and the range its bars
// span (zero included), the passes as three
// arrays (held, down, stop; stop is null where the value reached the front),
// the narration's templates by name, the results block's counts and the
// fewest and most any input of this size costs.
nlohmann::json pageData(const PageInput& input);

// `data` as text that can stand inside a <script> element: every '<' is
// written \u003c, so no "</script>" or "<!--" can end or change the element.
std::string scriptSafeJson(const nlohmann::json& data);

// The whole page.
std::string stepPage(const PageInput& input);

#endif  // EXPLORE_PAGE_H
