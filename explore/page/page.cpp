/*
 * Turns one recorded sort, or two, into the JSON that the step-through page reads, and sets it
 * between the two halves of the page's HTML. stepPage() has pageData() gather the fields, then
 * passes them through scriptSafeJson() before joining the text. Nothing is kept between calls.
 */
#include "page.h"

#include "input_figures.h"
#include "page_assets.h"
#include "sort_order.h"
#include "step_words.h"

nlohmann::json pageData(const PageInput& input, const PageVersus* versus) {
  nlohmann::json held = nlohmann::json::array();
  nlohmann::json down = nlohmann::json::array();
  nlohmann::json stop = nlohmann::json::array();
  for (const PassRecord& pass : input.passes) {
    held.push_back(pass.held);
    down.push_back(pass.down);
    // A default-made json is null, so a pass that reached the front still takes a place and index
    // k means the same pass in all three arrays.
    stop.push_back(pass.stop == PassRecord::kReachedFront ? nlohmann::json()
                                                          : nlohmann::json(pass.stop));
  }
  nlohmann::json templates = nlohmann::json::object();
  for (const StepWord word : kStepWords) {
    templates[stepWordName(word)] = stepTemplate(word, input.order);
  }
  templates["swapMeaning"] = kSwapMeaning;
  const CostBounds bounds = costBounds(static_cast<int>(input.values.size()));
  const PageRange range = pageRange(input.values);
  nlohmann::json data = {
      {"order", orderName(input.order)},
      {"values", input.values},
      {"range", {{"lowest", range.lowest}, {"highest", range.highest}}},
      {"passes", {{"held", held}, {"down", down}, {"stop", stop}}},
      {"words", templates},
      {"results", {{"compares", input.compares}, {"swaps", input.swaps}}},
      {"bounds",
       {{"fewestCompares", bounds.fewestCompares},
        {"mostCompares", bounds.mostCompares},
        {"fewestSwaps", bounds.fewestWrites},
        {"mostSwaps", bounds.mostWrites}}},
  };
  if (versus != nullptr) {
    // The inner call is given no second run, so the recursion ends after one level.
    nlohmann::json beside = {{"kind", versus->kind},
                             {"run", pageData(versus->run)},
                             {"labels", {versus->firstLabel, versus->secondLabel}},
                             {"sentence", versus->sentence}};
    if (versus->kind == "shuffled") {
      beside["seed"] = versus->seed;
    }
    data["versus"] = beside;
  }
  return data;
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

std::string stepPage(const PageInput& input, const PageVersus* versus, PageForm form) {
  nlohmann::json data = pageData(input, versus);
  if (form == PageForm::handout) {
    data["handout"] = true;
  }
  return std::string(kPageBeforeData) + scriptSafeJson(data) + kPageAfterData;
}
