#include "page.h"

#include <algorithm>

#include "input_figures.h"
#include "page_assets.h"
#include "step_words.h"

nlohmann::json pageData(const PageInput& input) {
  nlohmann::json held = nlohmann::json::array();
  nlohmann::json down = nlohmann::json::array();
  nlohmann::json stop = nlohmann::json::array();
  for (const PagePass& pass : input.passes) {
    held.push_back(pass.held);
    down.push_back(pass.down);
    stop.push_back(pass.stop == PagePass::kReachedFront ? nlohmann::json()
                                                        : nlohmann::json(pass.stop));
  }
  struct Named {
    const char* name;
    StepWord word;
  };
  const Named words[] = {
      {"passHeading", StepWord::passHeading},   {"movesRight", StepWord::movesRight},
      {"stopsSmaller", StepWord::stopsSmaller}, {"stopsEqual", StepWord::stopsEqual},
      {"staysSmaller", StepWord::staysSmaller}, {"staysEqual", StepWord::staysEqual},
      {"goesDown", StepWord::goesDown},         {"nothingToSort", StepWord::nothingToSort},
  };
  nlohmann::json templates = nlohmann::json::object();
  for (const Named& named : words) {
    templates[named.name] = stepTemplate(named.word);
  }
  templates["swapMeaning"] = kSwapMeaning;
  const CostBounds bounds = costBounds(static_cast<int>(input.values.size()));
  // The bars' scale, which always takes in zero.
  int lowest = 0;
  int highest = 0;
  if (!input.values.empty()) {
    const auto range = std::minmax_element(input.values.begin(), input.values.end());
    lowest = std::min(lowest, *range.first);
    highest = std::max(highest, *range.second);
  }
  return {
      {"values", input.values},
      {"range", {{"lowest", lowest}, {"highest", highest}}},
      {"passes", {{"held", held}, {"down", down}, {"stop", stop}}},
      {"words", templates},
      {"results", {{"compares", input.compares}, {"swaps", input.swaps}}},
      {"bounds",
       {{"fewestCompares", bounds.fewestCompares},
        {"mostCompares", bounds.mostCompares},
        {"fewestSwaps", bounds.fewestWrites},
        {"mostSwaps", bounds.mostWrites}}},
  };
}

std::string scriptSafeJson(const nlohmann::json& data) {
  const std::string text = data.dump();
  std::string safe;
  safe.reserve(text.size());
  for (const char c : text) {
    if (c == '<') {
      safe += "\\u003c";
    } else {
      safe += c;
    }
  }
  return safe;
}

std::string stepPage(const PageInput& input) {
  return std::string(kPageBeforeData) + scriptSafeJson(pageData(input)) + kPageAfterData;
}
