// The step-through page's data: what PassRecorder keeps of each pass for it, checked
// against what the input alone says each pass must do; the JSON the page
// carries; and insertion-sort-explore --html as a user meets it. What the
// page then shows in a browser is tested by page/page_test.py.
#include "page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "count_oracle.h"
#include "observed_sort.h"
#include "page_record.h"
#include "pass_record.h"
#include "program_run.h"
#include "sort_order.h"
#include "sorting.h"
#include "test_support.h"

namespace {

// Twelve values in which 3, 7 and 12 each come twice, so some passes stop on an equal neighbour as
// well as on a smaller or greater one.
const std::vector<int> kWorkedExample = {7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8};

// What pass i must record, from the input alone: it holds input[i], which
// goes down after every earlier value at least as large (largest first) or
// at most as large (smallest first); the neighbour that stops it is the last
// of those, equal to it when any of them is, else smaller (stop -1) largest
// first and greater (stop 1) smallest first.
PassRecord expectedPass(const std::vector<int>& input, std::size_t i,
                        SortOrder order = SortOrder::largestFirst) {
  // Only the values before position i matter. The earlier passes have put them in order among
  // themselves but neither added nor removed any, so counting over the unsorted input gives the
  // same answer as walking the sorted part.
  const auto begin = input.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(i);
  const int key = input[i];
  const bool largestFirst = order == SortOrder::largestFirst;
  PassRecord pass;
  pass.held = key;
  // The count is also the zero-based position where the held value goes down. In the worked
  // example, largest first, pass 3 holds 3 after 7, 3 and 12: all three are at least as large, so
  // down is 3 and the value stays where it was. Equal values count as staying in front, which is
  // what makes the expected sort stable.
  pass.down = static_cast<int>(
      std::count_if(begin, end, [&](int v) { return largestFirst ? v >= key : v <= key; }));
  // With down 0 no neighbour is left to stop the pass, so stop keeps the value a fresh PassRecord
  // has. That default has to be kReachedFront, because expectRunData turns kReachedFront into null
  // for such a pass.
  if (pass.down > 0) {
    // An equal earlier value, if there is one, is the last of those the held value goes behind, so
    // it is the neighbour met first that does not move. Pass 6 of the worked example holds 7 after
    // 7, 3, 12, 3, 9 and 1: it passes 1, 3 and 3, then meets the 7, giving down 3 and stop 0.
    pass.stop = std::find(begin, end, key) != end ? 0 : largestFirst ? -1 : 1;
  }
  return pass;
}

// A pass as the page reads it: the value held, where it went down, and the
// compare that stopped it.
PassRecord played(int held, int down, int stop) {
  PassRecord pass;
  pass.held = held;
  pass.down = down;
  pass.stop = stop;
  return pass;
}

// Sorts its own copy of the values, so the caller's input stays unsorted and can still be given to
// expectedPass. The recorder must be built for the same order as the sort it listens to. Whatever
// complaint it has is handed back through problem, and an empty string means that it has none.
std::vector<PassRecord> recordedPasses(std::vector<int> values, std::string& problem,
                                       SortOrder order) {
  PassRecorder recorder(order);
  sortInOrder(order, values.data(), static_cast<int>(values.size()), recorder);
  problem = recorder.problem();
  return recorder.passes();
}

// Runs the real sort in each order and holds every recorded pass against expectedPass, which never
// runs a sort.
void expectPassesOf(const std::vector<int>& input) {
  for (const SortOrder order : kSortOrders) {
    SCOPED_TRACE(orderName(order));
    std::string problem;
    const std::vector<PassRecord> passes = recordedPasses(input, problem, order);
    EXPECT_EQ("", problem);
    // The first value needs no pass, so n values make n - 1 passes. The empty input is taken apart
    // because size() is unsigned and 0 - 1 would wrap to a huge number. This is an ASSERT so that
    // a wrong count leaves the function before passes[i - 1] can read past the end.
    ASSERT_EQ(input.empty() ? 0 : input.size() - 1, passes.size());
    for (std::size_t i = 1; i < input.size(); ++i) {
      const PassRecord expected = expectedPass(input, i, order);
      // Pass numbers start at 1 while the vector starts at 0, so pass i lies at i - 1.
      const PassRecord& got = passes[i - 1];
      EXPECT_EQ(expected.held, got.held) << "pass " << i;
      EXPECT_EQ(expected.down, got.down) << "pass " << i;
      EXPECT_EQ(expected.stop, got.stop) << "pass " << i;
    }
  }
}

TEST(PassRecorderPageTest, RecordsEachPassAsTheInputSaysItGoes) {
  // The empty and the single input make no pass at all. In four equal values each pass stops at
  // once on an equal neighbour. The ascending values all run to the front largest first, and all
  // stay put smallest first.
  const std::vector<std::vector<int>> inputs = {
      {}, {5}, {2, 1, 3}, kWorkedExample, {4, 4, 4, 4}, {1, 2, 3, 4, 5}, {-3, 0, 5, -3, 2, -8, 0},
  };
  for (const std::vector<int>& input : inputs) {
    SCOPED_TRACE(testing::PrintToString(input));
    expectPassesOf(input);
  }
  // Every sequence of up to six values over three, and some longer random ones.
  for (std::size_t n = 1; n <= 6; ++n) {
    // Counts through the sequences like an odometer in base 3 whose first digit turns fastest: for
    // n = 2 it goes 0 0, 1 0, 2 0, 0 1 and so on up to 2 2. Over the lengths 1 to 6 that makes 3 +
    // 9 + 27 + 81 + 243 + 729 = 1092 inputs.
    std::vector<int> input(n, 0);
    for (;;) {
      SCOPED_TRACE(testing::PrintToString(input));
      expectPassesOf(input);
      std::size_t k = 0;
      // The carry: each leading 2 goes back to 0 and the next digit is raised below. The test of k
      // < n has to come first, or input[k] would be read past the end once every digit is 2.
      while (k < n && input[k] == 2) {
        input[k++] = 0;
      }
      // The carry ran off the end, so the sequence just checked was all 2s, the last one of this
      // length.
      if (k == n) {
        break;
      }
      ++input[k];
    }
  }
  // The fixed seed gives the same inputs on each run with the same standard library, so a failure
  // can be repeated. Sixty values drawn from the 41 between -20 and 20 must contain duplicates.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(-20, 20);
  for (int round = 0; round < 20; ++round) {
    std::vector<int> input(60);
    std::generate(input.begin(), input.end(), [&] { return value(random); });
    SCOPED_TRACE(testing::PrintToString(input));
    expectPassesOf(input);
  }
}

// Events told by hand, as a sort that misreports would tell them, with the
// counters moved as that sort would move them.
TEST(PassRecorderPageTest, SaysWhereAPassDoesNotReplayIntoItsCounts) {
  // The tellers are plain function pointers, so the lambdas can capture nothing: they reach the
  // recorder through their argument and the counters as globals. The counters are not set back
  // between cases, yet the expected problems speak of one pass's counts, so the recorder has to
  // work from how far they moved during the pass.
  struct Case {
    const char* what;
    void (*tell)(PassRecorder&);
    const char* problem;
  };
  const Case cases[] = {
      {"a compare told but not counted",
       [](PassRecorder& r) {
         int a[] = {1, 2};
         r.passBegins(1, 2);
         // The outcome is a literal 1 instead of a call of compare(), and compareCount is not
         // moved by hand either. So the recorder hears of one compare while the counter shows
         // none.
         r.compared(0, 1, 1);
         r.shifted(0);
         // One shift and one put-down are two element writes, so the writes told and the writes
         // counted agree and only the compares differ.
         swapCount += 2;
         a[1] = 1;
         a[0] = 2;
         r.placed(0);
         r.passEnds(a, 2, 1);
       },
       "pass 1 reported 1 compares and 2 writes but counted 0 and 2"},
      {"a put-down told and counted where the value stayed",
       [](PassRecorder& r) {
         const int a[] = {2, 1};
         r.passBegins(1, 1);
         // The held 1 loses against 2 at once and stays at position 1. A value that stays needs no
         // write, so the replay gives 1 compare and 0 writes, against the one write that is both
         // counted and told below.
         r.compared(0, 2, compare(1, 2));
         swapCount += 1;
         r.placed(1);
         r.passEnds(a, 2, 1);
       },
       "pass 1 replays into 1 compares and 0 writes but counted 1 and 1"},
      {"a won compare with no shift",
       [](PassRecorder& r) {
         const int a[] = {1, 2};
         r.passBegins(1, 2);
         // The held 2 wins against 1, which ought to bring a shift and a put-down, but neither is
         // told and the array is left alone. One won compare then stands against no shifts and no
         // move.
         r.compared(0, 1, compare(2, 1));
         r.passEnds(a, 2, 1);
       },
       "pass 1 won 1 compares and shifted 0 values but moved 0 places"},
      {"two compares that stop it",
       [](PassRecorder& r) {
         // The held 4 passes 3 and stops against 5, which is a proper pass until the same losing
         // compare is told a second time. Each of the three calls of compare() is also told, so
         // the complaint is about the stop and not about the counts.
         int a[] = {5, 3, 4};
         r.passBegins(2, 4);
         r.compared(1, 3, compare(4, 3));
         r.shifted(1);
         r.compared(0, 5, compare(4, 5));
         r.compared(0, 5, compare(4, 5));
         swapCount += 2;
         a[2] = 3;
         a[1] = 4;
         r.placed(1);
         r.passEnds(a, 3, 2);
       },
       "pass 2 did not stop once, at its last compare, short of the front"},
      {"a compare won after the one that stopped it",
       [](PassRecorder& r) {
         int a[] = {1, 2};
         r.passBegins(1, 2);
         // The outcomes are literals so that the same pair can give 0 first and 1 afterwards,
         // which a real compare() of 2 and 1 would not do. The counter is moved by 2 below to make
         // up for the calls not made, leaving the order of the outcomes as the thing complained
         // of.
         r.compared(0, 1, 0);
         r.compared(0, 1, 1);
         r.shifted(0);
         compareCount += 2;
         swapCount += 2;
         a[1] = 1;
         a[0] = 2;
         r.placed(0);
         r.passEnds(a, 2, 1);
       },
       "pass 1 did not stop once, at its last compare, short of the front"},
      {"stopped at the front",
       [](PassRecorder& r) {
         int a[] = {1, 2};
         r.passBegins(1, 2);
         r.compared(0, 1, compare(2, 1));
         r.shifted(0);
         // The held 2 has already passed the only value before it, so index -1 names no element
         // and the 0 is made up. A pass that reaches the front must end without a losing compare.
         r.compared(-1, 0, compare(0, 2));
         swapCount += 2;
         a[1] = 1;
         a[0] = 2;
         r.placed(0);
         r.passEnds(a, 2, 1);
       },
       "pass 1 did not stop once, at its last compare, short of the front"},
      {"the held value not where it went down",
       [](PassRecorder& r) {
         // The array holds 1 1, as it would if the neighbour had been copied right and the held 2
         // never written back. Told events and counters agree, so only looking at the array itself
         // shows that the 2 is lost.
         const int a[] = {1, 1};
         r.passBegins(1, 2);
         r.compared(0, 1, compare(2, 1));
         r.shifted(0);
         swapCount += 2;
         r.placed(0);
         r.passEnds(a, 2, 1);
       },
       "pass 1 held 2 but left 1 where it went down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PassRecorder recorder(SortOrder::largestFirst);
    c.tell(recorder);
    EXPECT_EQ(c.problem, recorder.problem());
  }
}

TEST(PageDataTest, CarriesThePassesTheWordsAndTheScale) {
  // 2 1 3: pass 1 holds 1, which stays against 2; pass 2 holds 3, which
  // passes both to the front: 3 compares and 3 writes.
  const nlohmann::json data =
      pageData({{2, 1, 3}, {played(1, 1, -1), played(3, 0, PassRecord::kReachedFront)}, 3, 3});
  // The sections are picked out by name, so that the words and the order can be checked on their
  // own below. The front shows as null in stop. For three values the fewest compares are 2, one
  // for each pass, and the most 1 + 2 = 3; the most swaps are those 3 shifts plus 2 put-downs, 5.
  EXPECT_EQ(nlohmann::json::parse(R"({
      "values": [2, 1, 3],
      "range": {"lowest": 0, "highest": 3},
      "passes": {"held": [1, 3], "down": [1, 0], "stop": [-1, null]},
      "results": {"compares": 3, "swaps": 3},
      "bounds": {"fewestCompares": 2, "mostCompares": 3, "fewestSwaps": 0, "mostSwaps": 5}
    })"),
            nlohmann::json({{"values", data["values"]},
                            {"range", data["range"]},
                            {"passes", data["passes"]},
                            {"results", data["results"]},
                            {"bounds", data["bounds"]}}));
  // The narration's templates, by the names the page looks them up with,
  // as --steps words each step, and what a swap is.
  EXPECT_EQ(nlohmann::json::parse(R"json({
      "passHeading": "pass {pass}: hold {held} (position {position})",
      "movesRight": "compare {held} with {other}: greater, {other} moves right",
      "stopsSmaller": "compare {held} with {other}: smaller, {held} stops",
      "stopsEqual": "compare {held} with {other}: equal, {held} stops",
      "staysSmaller": "compare {held} with {other}: smaller, {held} stays at position {position}",
      "staysEqual": "compare {held} with {other}: equal, {held} stays at position {position}",
      "goesDown": "{held} goes down at position {position}",
      "nothingToSort": "1 value, in order already: the sort makes no compare and no swap.",
      "compareLine": "compare(key, a[j − 1]) = 1: the held value is greater than its left neighbour, so the neighbour moves right",
      "swapMeaning": "A swap here is one element write: a shift one place right, or the put-down."
    })json"),
            data["words"]);
  // The input above names no order, so this also holds PageInput to largest first as its default.
  EXPECT_EQ("largest-first", data["order"]);
  // The bars' scale takes in zero and the values either side of it.
  EXPECT_EQ(nlohmann::json({{"lowest", -8}, {"highest", 5}}),
            pageData({{-3, 0, 5, -8}, {}, 0, 0})["range"]);
  // Both values lie below zero, so the upper end is 0 and not -2.
  EXPECT_EQ(nlohmann::json({{"lowest", -7}, {"highest", 0}}),
            pageData({{-7, -2}, {}, 0, 0})["range"]);
}

// Sorted smallest first, the data says so, and its words are that order's:
// a held value smaller than its neighbour moves it right, a greater one stops.
TEST(PageDataTest, CarriesTheOrderAndItsWords) {
  // 2 1 3 smallest first: pass 1 holds 1, which passes 2 to the front; pass
  // 2 holds 3, which stays against 2 (a greater held value: stop 1).
  PageInput input{{2, 1, 3},
                  {played(1, 0, PassRecord::kReachedFront), played(3, 2, 1)},
                  2,
                  2,
                  SortOrder::smallestFirst};
  const nlohmann::json data = pageData(input);
  EXPECT_EQ("smallest-first", data["order"]);
  EXPECT_EQ(nlohmann::json::parse(R"({"held": [1, 3], "down": [0, 2], "stop": [null, 1]})"),
            data["passes"]);
  // The template names stay the same in both orders and only the wording turns round: stopsSmaller
  // says "greater" here. The page can therefore look a sentence up by one name whichever way the
  // sort went.
  EXPECT_EQ(nlohmann::json::parse(R"json({
      "passHeading": "pass {pass}: hold {held} (position {position})",
      "movesRight": "compare {held} with {other}: smaller, {other} moves right",
      "stopsSmaller": "compare {held} with {other}: greater, {held} stops",
      "stopsEqual": "compare {held} with {other}: equal, {held} stops",
      "staysSmaller": "compare {held} with {other}: greater, {held} stays at position {position}",
      "staysEqual": "compare {held} with {other}: equal, {held} stays at position {position}",
      "goesDown": "{held} goes down at position {position}",
      "nothingToSort": "1 value, in order already: the sort makes no compare and no swap.",
      "compareLine": "compare(key, a[j − 1]) = −1: the held value is smaller than its left neighbour, so the neighbour moves right",
      "swapMeaning": "A swap here is one element write: a shift one place right, or the put-down."
    })json"),
            data["words"]);
  // Without a second argument to pageData the key is left out altogether, not set to null.
  EXPECT_EQ(data.end(), data.find("versus"));
  // A second run goes in whole, in its own order, under "versus".
  const PageInput largest{{2, 1, 3},
                          {played(1, 1, -1), played(3, 0, PassRecord::kReachedFront)},
                          3,
                          3,
                          SortOrder::largestFirst};
  const PageVersus beside{"other-order", 0, input, "largest first", "smallest first", "sentence"};
  const nlohmann::json both = pageData(largest, &beside);
  EXPECT_EQ("largest-first", both["order"]);
  // The whole object is compared, so this also shows that a kind other than "shuffled" carries no
  // seed, although the struct was given a 0. The run inside must equal the data made from the same
  // input alone.
  EXPECT_EQ(nlohmann::json({{"kind", "other-order"},
                            {"run", data},
                            {"labels", {"largest first", "smallest first"}},
                            {"sentence", "sentence"}}),
            both["versus"]);
  // The largest 32-bit unsigned value: passed through a signed int on the way it would come out as
  // something else, such as -1.
  const PageVersus shuffled{"shuffled", 4294967295U, input, "", "", ""};
  EXPECT_EQ(4294967295U, pageData(largest, &shuffled)["versus"]["seed"]);
}

// An HTML parser looks for the end of a script element without regard to JSON quoting, and "<!--"
// changes how it reads on. Both begin with "<", so it is enough that no such character is left,
// provided that parsing gives the same data back.
TEST(ScriptSafeJsonTest, NothingInItCanEndTheScriptElement) {
  const nlohmann::json data = {{"text", "</script><!-- <b>"}, {"n", {1, -2}}};
  const std::string safe = scriptSafeJson(data);
  EXPECT_EQ(std::string::npos, safe.find('<'));
  EXPECT_EQ(data, nlohmann::json::parse(safe));
}

// ---- the program ----

ProgramRun explore(const std::vector<std::string>& args, const std::string& input = "") {
  Launch launch;
  launch.args = args;
  launch.input = input;
  return run(EXPLORE_PATH, launch);
}

// Puts "--" before the values, the usual mark for the end of the options, so that a negative value
// is not taken for one. The arguments come by value, and the caller's list is not changed.
std::vector<std::string> operands(std::vector<std::string> args, const std::vector<int>& values) {
  args.emplace_back("--");
  std::transform(values.begin(), values.end(), std::back_inserter(args),
                 [](int value) { return std::to_string(value); });
  return args;
}

// The data block of a page the program wrote.
nlohmann::json dataOf(const std::string& page) {
  const std::string open = R"(<script type="application/json" id="sort-data">)";
  // The block ends at the first closing tag after its opening one. That holds only because
  // scriptSafeJson leaves no "<" in the data. If the opening tag is missing, the second search
  // starts at npos and finds nothing either.
  const std::size_t from = page.find(open);
  const std::size_t to = page.find("</script>", from);
  if (from == std::string::npos || to == std::string::npos) {
    ADD_FAILURE() << "no data block";
    return {};
  }
  return nlohmann::json::parse(page.substr(from + open.size(), to - from - open.size()));
}

// Each case runs the program twice, with and without --html, and the transcripts must be the same
// to the byte. The page itself is then checked against the case's values, whether they came as
// operands, from standard input or from a generator.
TEST(ExploreHtmlTest, WritesThePageWithEveryWayInAndChangesNothingElse) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // PAGE stands for the page's path
    std::string input;
    std::vector<int> values;
  };
  const std::vector<int> ascending = {1, 2, 3, 4, 5, 6};
  const Case cases[] = {
      {"operands", operands({"--html", "PAGE"}, kWorkedExample), "", kWorkedExample},
      {"standard input, with --steps and --svg",
       {"--steps", "--svg", "PAGE.svg", "--html", "PAGE"},
       "-3, 0, 5, -3, 2, -8, 0, ",
       {-3, 0, 5, -3, 2, -8, 0}},
      {"generated, with --trace",
       {"--trace", "--html", "PAGE", "--size", "6", "--shape", "ascending"},
       "",
       ascending},
      {"one value", {"--html", "PAGE", "9"}, "", {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    std::vector<std::string> args = c.args;
    std::vector<std::string> without;
    for (std::string& arg : args) {
      // rfind from position 0 can match only at the start, so this asks whether the argument
      // begins with PAGE. What follows is kept: PAGE becomes p and PAGE.svg becomes p.svg, both in
      // this case's own folder.
      if (arg.rfind("PAGE", 0) == 0) {
        arg = folder.file("p" + arg.substr(4));
      }
    }
    // The same run without the page, to compare the transcript with.
    for (std::size_t k = 0; k < args.size(); ++k) {
      if (args[k] == "--html") {
        // Steps over the file name as well, which would otherwise be left behind as an operand.
        ++k;
      } else {
        without.push_back(args[k]);
      }
    }
    const ProgramRun result = explore(args, c.input);
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_EQ("", result.err);
    EXPECT_EQ(explore(without, c.input).out, result.out);

    const std::string page = readFile(folder.file("p"));
    EXPECT_EQ(0U, page.rfind("<!DOCTYPE html>\n", 0));
    // The page must forbid loading by default and admit its style by hash. Only the start of the
    // policy is checked, so the hash itself may change with the style.
    EXPECT_NE(std::string::npos,
              page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                        "'none'; style-src 'sha256-"));
    const nlohmann::json data = dataOf(page);
    EXPECT_EQ(nlohmann::json(c.values), data["values"]);
    std::vector<int> held;
    std::vector<int> down;
    for (std::size_t i = 1; i < c.values.size(); ++i) {
      held.push_back(expectedPass(c.values, i).held);
      down.push_back(expectedPass(c.values, i).down);
    }
    // For the single value 9 both vectors are empty, and the page must then carry empty arrays.
    EXPECT_EQ(nlohmann::json(held), data["passes"]["held"]);
    EXPECT_EQ(nlohmann::json(down), data["passes"]["down"]);
  }
}

// What the page's data must hold of one run, from the values alone.
void expectRunData(const nlohmann::json& data, const std::vector<int>& values, SortOrder order) {
  EXPECT_EQ(orderName(order), data["order"]);
  EXPECT_EQ(nlohmann::json(values), data["values"]);
  // These start as arrays because a default json is null, and with fewer than two values nothing
  // would be pushed to turn it into one.
  nlohmann::json held = nlohmann::json::array();
  nlohmann::json down = nlohmann::json::array();
  nlohmann::json stop = nlohmann::json::array();
  for (std::size_t i = 1; i < values.size(); ++i) {
    const PassRecord pass = expectedPass(values, i, order);
    held.push_back(pass.held);
    down.push_back(pass.down);
    stop.push_back(pass.stop == PassRecord::kReachedFront ? nlohmann::json()
                                                          : nlohmann::json(pass.stop));
  }
  EXPECT_EQ(held, data["passes"]["held"]);
  EXPECT_EQ(down, data["passes"]["down"]);
  EXPECT_EQ(stop, data["passes"]["stop"]);
  // The counts come from the oracle and not from the recorded passes, so a page whose passes and
  // results were wrong together would still fail.
  const Counts counts = expectedCounts(values, order);
  EXPECT_EQ(nlohmann::json({{"compares", counts.compares}, {"swaps", counts.writes}}),
            data["results"]);
  EXPECT_EQ(order == SortOrder::largestFirst
                ? "compare {held} with {other}: greater, {other} moves right"
                : "compare {held} with {other}: smaller, {other} moves right",
            data["words"]["movesRight"]);
}

TEST(ExploreHtmlTest, ThePageHoldsTheOrderAndTheRunBesideIt) {
  struct Case {
    std::vector<std::string> args;
    const char* kind;  // nullptr: no second run
    std::vector<int> beside;
    SortOrder order;
    SortOrder besideOrder;
  };
  const SortOrder largest = SortOrder::largestFirst;
  const SortOrder smallest = SortOrder::smallestFirst;
  // All cases sort 5 3 9 1 7. "reversed" is the worst input for the order in force, which largest
  // first is 1 3 5 7 9, while "in-order" smallest first is that same list as the best.
  // "other-order" keeps the values and changes only the order. The shuffle must give this very
  // arrangement for its seed, and a list given outright may differ in length.
  const Case cases[] = {
      {{"--order", "smallest-first"}, nullptr, {}, smallest, smallest},
      {{"--order", "largest-first"}, nullptr, {}, largest, largest},
      {{"--versus", "reversed"}, "reversed", {1, 3, 5, 7, 9}, largest, largest},
      {{"--order", "smallest-first", "--versus", "in-order"},
       "in-order",
       {1, 3, 5, 7, 9},
       smallest,
       smallest},
      {{"--versus", "other-order"}, "other-order", {5, 3, 9, 1, 7}, largest, smallest},
      {{"--versus", "equal"}, "equal", {5, 5, 5, 5, 5}, largest, largest},
      {{"--versus", "shuffled", "--seed", "5489"}, "shuffled", {5, 3, 1, 7, 9}, largest, largest},
      {{"--versus", "4,8,1"}, "values", {4, 8, 1}, largest, largest},
  };
  const std::vector<int> values = {5, 3, 9, 1, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {"--html", "-"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun result = explore(operands(args, values));
    ASSERT_EQ(0, result.status) << result.err;
    const nlohmann::json data = dataOf(result.out);
    expectRunData(data, values, c.order);
    if (c.kind == nullptr) {
      EXPECT_EQ(data.end(), data.find("versus"));
      continue;
    }
    EXPECT_EQ(c.kind, data["versus"]["kind"]);
    expectRunData(data["versus"]["run"], c.beside, c.besideOrder);
    EXPECT_EQ(std::string(c.kind) == "shuffled" ? 1U : 0U, data["versus"].count("seed"));
    if (std::string(c.kind) == "shuffled") {
      EXPECT_EQ(5489, data["versus"]["seed"]);
    }
    // The runs' names and the sentence, as the terminal's table and sentence have them.
    const ProgramRun told = explore(operands(c.args, values));
    ASSERT_EQ(0, told.status) << told.err;
    const std::string labels = data["versus"]["labels"][0].get<std::string>() + "  " +
                               data["versus"]["labels"][1].get<std::string>() + "\n";
    const std::size_t table = told.out.find("\nBoth runs:\n");
    ASSERT_NE(std::string::npos, table);
    // table stands on the line break before "Both runs:", so the search starts one further on to
    // find the end of that title. The line after it holds the headings.
    const std::size_t headings = told.out.find('\n', table + 1) + 1;
    const std::string headingLine =
        told.out.substr(headings, told.out.find('\n', headings) + 1 - headings);
    // Only the end of the line is compared, as the labels are the last two headings, two spaces
    // apart.
    EXPECT_EQ(labels, headingLine.substr(headingLine.size() - labels.size())) << headingLine;
    // The text from the last blank line on must be the sentence and nothing more, so it has to
    // close the transcript as one paragraph.
    EXPECT_EQ("\n" + data["versus"]["sentence"].get<std::string>() + "\n",
              told.out.substr(told.out.rfind("\n\n") + 1));
  }
  // Beside a page of 1000 values, at most 1000 more.
  TempFolder folder;
  const std::string page = folder.file("p.html");
  std::string many;
  // One value over the limit. The comma at the end adds no empty value, since the message counts
  // 1001.
  for (int k = 0; k < 1001; ++k) {
    many += "1,";
  }
  const ProgramRun over = explore({"--html", page, "--versus", many, "3", "1"});
  EXPECT_EQ(2, over.status);
  EXPECT_EQ("insertion-sort-explore: '" + page +
                "' (--html) shows at most 1000 values, not 1001 beside them (--versus)\n"
                "Try 'insertion-sort-explore --help' for more information.\n",
            over.err);
  // The page's own two values would fit, but the refusal must come before its file is made.
  EXPECT_EQ(0U, folder.names().size());
}

// "-" is standard output, as for the picture: the page goes there, and
// nothing else does, the steps and the trace included.
TEST(ExploreHtmlTest, ToStandardOutputTakesThePlaceOfTheTranscript) {
  TempFolder folder;
  const std::string page = folder.file("p.html");
  const ProgramRun written = explore(operands({"--html", page}, kWorkedExample));
  ASSERT_EQ(0, written.status) << written.err;
  const ProgramRun result =
      explore(operands({"--steps", "--trace", "--html", "-"}, kWorkedExample));
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_EQ("", result.err);
  // The page written to a file without --steps and --trace is the measure: asking for them must
  // neither add to standard output nor change the page.
  EXPECT_EQ(readFile(page), result.out);
  EXPECT_EQ(std::vector<std::string>{"p.html"}, folder.names());
}

TEST(ExploreHtmlTest, PagesStayWithinTheirSizes) {
  struct Case {
    std::vector<std::string> args;
    std::size_t most;
  };
  constexpr std::size_t kKiB = 1024;
#ifdef PAGE_MODULE_PATH
  // With the input panel and the experiment, the module is in the page too
  // (gzip-compressed, as text of 20 bits in 3 bytes), and alone within 80 KiB.
  EXPECT_LE(readFile(PAGE_MODULE_PATH).size(), 80 * kKiB);
  // 112 KiB before the handout, the presentation view's two runs and vote,
  // the lesson's sentences and the experiment's guard, which took about
  // 16.6 KB; the module packed by zopfli, its own allocator, the style
  // shared and the script bundled gave 4.1 KB back, the module's denser
  // text and the script's shared helpers 4.6 KB more: 118 KiB, not 112,
  // with some 2 KB to spare for the module's and the experiment's changes
  // (bench/README.md).
  constexpr std::size_t kWorkedExampleMost = 118 * kKiB;
#else
  constexpr std::size_t kWorkedExampleMost = 64 * kKiB;
#endif
  const Case cases[] = {
      {operands({"--no-trace"}, kWorkedExample), kWorkedExampleMost},
      {{"--size", "1000", "--shape", "ascending"}, kKiB * kKiB},
      {{"--size", "1000", "--shape", "random", "--seed", "1"}, kKiB * kKiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    TempFolder folder;
    std::vector<std::string> args = {"--html", folder.file("p.html")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(0, explore(args).status);
    EXPECT_LE(readFile(folder.file("p.html")).size(), c.most);
  }
}

TEST(ExploreHtmlTest, RefusesTooManyValuesBeforeAnyOutput) {
  TempFolder folder;
  const std::string page = folder.file("p.html");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--html", page, "--size", "1001"},
        std::vector<std::string>{"--no-trace", "--html", page, "--size", "65535", "--shape",
                                 "equal"}}) {
    const ProgramRun result = explore(args);
    EXPECT_EQ(2, result.status);
    // The number in the message is the one given after --size, which is argument 3 when the list
    // begins with --html and argument 4 when --no-trace comes before it.
    EXPECT_EQ("insertion-sort-explore: '" + page + "' (--html) shows at most 1000 values, not " +
                  args[args[0] == "--html" ? 3 : 4] +
                  "\nTry 'insertion-sort-explore --help' for more information.\n",
              result.err);
    EXPECT_EQ("", result.out);
    EXPECT_EQ(0U, folder.names().size());
  }
  const ProgramRun help = explore({"--help"});
  EXPECT_NE(std::string::npos,
            help.out.find("\n  --html FILE       Write a page that plays every step"));
}

// The page's file is made before anything is printed, as the picture's is.
TEST(ExploreHtmlTest, APageThatCannotBeWrittenStopsTheRunFirst) {
  TempFolder folder;
  const std::string page = folder.file("p.html");
  {
    // The inner block closes the stream, so the text is in the file before the folder is locked
    // and the program runs.
    std::ofstream earlier(page);
    earlier << "an earlier page";
  }
  // Read and search but no write: in such a folder no file can be created, renamed or removed.
  chmod(folder.path().c_str(), 0555);
  Launch launch;
  launch.args = operands({"--no-trace", "--html", page}, kWorkedExample);
  // Permission bits do not hold root back, so under a root test run the program would otherwise
  // succeed. explore() has no way to ask for this, hence the Launch filled in here.
  launch.unprivileged = true;
  const ProgramRun result = run(EXPLORE_PATH, launch);
  EXPECT_EQ(1, result.status);
  EXPECT_EQ("insertion-sort-explore: cannot write '" + page + "': Permission denied\n", result.err);
  EXPECT_EQ("", result.out);
  EXPECT_EQ("an earlier page", readFile(page));
  // The earlier page is the only file left, so the failed run has not dropped a partial one beside
  // it.
  EXPECT_EQ(1U, folder.names().size());
}

}  // namespace
