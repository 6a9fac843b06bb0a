#!/usr/bin/python3
"""The step-through page of insertion-sort-explore --html, in headless Chromium,
as a person uses it: opened from the disk at #step=K, stepped with the keys,
read off the screen. What it shows is checked against the program's own
--steps lines for the same input, and the listing at each pass's end against
the array after that pass worked out here (a stable sort of the prefix).

    /usr/bin/python3 page_test.py --explore PATH --axe axe.min.js \\
        [--chromium PATH] [--chromedriver PATH] [--screenshot FILE.png]
"""

import argparse
import base64
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import PageCase, axe_violations, emulate_window  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

settings = None  # the command line, read in main()

WORKED_EXAMPLE = [7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8]

# A picture of the bars read as a reader sees it: the bars from their paths,
# left to right, each with its role (the path's class); the values over them,
# the positions under them and the marks, each the text of the bar it stands
# under (the nearest centre) and how far off that centre; the bars the
# bracket spans. null while the picture is hidden.
READ_PICTURE = """
const picture = (svg) => {
  if (svg === null || svg.closest("[hidden]")) return null;
  const bars = [];
  for (const path of svg.querySelectorAll("path:not(.bracket)")) {
    for (const m of (path.getAttribute("d") || "").matchAll(/M([-\\d.]+) [-\\d.]+h([\\d.]+)/g)) {
      bars.push({centre: Number(m[1]) + Number(m[2]) / 2, role: path.getAttribute("class")});
    }
  }
  bars.sort((a, b) => a.centre - b.centre);
  const under = (x) => bars.reduce((best, bar, k) =>
    Math.abs(bar.centre - x) < Math.abs(bars[best].centre - x) ? k : best, 0);
  const texts = (kind) => [...svg.querySelectorAll("text." + kind)]
    .filter((t) => t.getAttribute("visibility") !== "hidden" && t.textContent !== "")
    .map((t) => { const x = Number(t.getAttribute("x")); const k = under(x);
                  return [t.textContent, k, Math.abs(bars[k].centre - x)]; });
  const bracket = svg.querySelector(".bracket");
  let spans = null;
  if (bracket.getAttribute("visibility") === "visible") {
    const [x0, , , x1] = bracket.getAttribute("d").match(/[-\\d.]+/g).map(Number);
    spans = bars.map((bar, k) => [bar.centre, k]).filter(([c]) => c > x0 && c < x1).map(([, k]) => k);
  }
  return {roles: bars.map((bar) => bar.role), centres: bars.map((bar) => bar.centre), values: texts("value"), positions: texts("position"),
          marks: texts("marker"), bracket: spans, bracketLabel: texts("bracket-label")};
};
"""

# What the page shows, read off its elements as a reader sees them.
READ_PAGE = READ_PICTURE + """
const text = (id) => document.getElementById(id).textContent;
const rows = [...document.querySelectorAll("#passes tbody tr:not(.spacer)")];
return {
  position: text("position"), narration: text("narration"), compares: text("compares"),
  swaps: text("swaps"), listing: text("listing"), hash: location.hash,
  variables: text("variables"),
  resources: performance.getEntriesByType("resource").map((entry) => entry.name),
  live: document.getElementById("narration").getAttribute("aria-live"),
  historyLength: history.length,
  listingLabel: text("listing-label"),
  bars: picture(document.querySelector("#bars svg")),
  zoom: picture(document.querySelector("#zoom-bars svg")),
  zoomCaption: text("zoom-caption"),
  rowsShown: rows.length,
  predicting: document.getElementById("predict").checked,
  currentPass: [...document.querySelectorAll("#passes tr[aria-current=true]")].map(
    (row) => row.cells[0].textContent.replace(/\\D/g, "")),
  codeLine: [...document.querySelectorAll("#pseudocode li.current")].map(
    (line) => line.textContent.trim()),
  table: rows.map((row) => [...row.cells].map((cell) => Number(cell.textContent.replace(/[^-\\d]/g, "")))),
};
"""

MINUS = "\u2212"
NO_VALUE = "\u2014"
# The variables line says, in the line, how the code's indexes and the
# bars' positions differ.
INDEX_NOTE = "   (indexes from 0: position = index + 1)"


def listing(values):
    """A listing line as printArr writes it."""
    return "".join(f"{v}, " for v in values)


def pass_row(values, i):
    """The table's row for pass i, from the input alone: the held value passes
    every earlier value that is strictly smaller, then stops against the next
    unless it reached the front."""
    moved = sum(1 for v in values[:i] if v < values[i])
    return [i, values[i], i - moved + 1, moved + (1 if moved < i else 0),
            moved + 1 if moved else 0]


# The lines of the pseudocode each kind of step runs, by its words: a shift
# is the compare, the copy and j's step left; a placement the test and the
# store; a value that stays ends its pass at the test.
WHILE = "while j > 0 and compare(key, a[j − 1]) = 1"
CODE_LINES = [
    ("pass ", ["for i = 1 to N − 1", "key = a[i]", "j = i"]),
    ("moves right", [WHILE, "a[j] = a[j − 1]", "j = j − 1"]),
    ("stops", [WHILE]),
    ("stays at", [WHILE, "if j ≠ i"]),
    ("goes down", ["if j ≠ i", "a[j] = key"]),
]

BRACKET = f"a[0..i{MINUS}1] sorted"
SWAP_LINE = "A swap here is one element write: a shift one place right, or the put-down."
NOTHING_TO_SORT = "1 value, in order already: the sort makes no compare and no swap."


def after_pass(values, i, order="largest-first"):
    """The array after pass i: its first i + 1 values in the order
    (non-increasing largest first, non-decreasing smallest first), equal
    values in the order they came (a stable sort), the rest untouched."""
    sign = -1 if order == "largest-first" else 1
    return sorted(values[: i + 1], key=lambda v: sign * v) + values[i + 1 :]


class Where:
    """Where a step leaves the pass's index i, the held value (its hole) and
    the neighbour it was compared with, worked out from the step's words."""

    def __init__(self, kind, i=-1, hole=-1, neighbour=-1):
        self.kind, self.i, self.hole, self.neighbour = kind, i, hole, neighbour

    def after(self, words):
        if words.startswith("pass "):
            i = int(words.split(":")[0].split()[1])
            return Where("heading", i, i)
        if "moves right" in words:
            return Where("shift", self.i, self.hole - 1, self.hole)
        if "goes down at position" in words:
            return Where("place", self.i, int(words.rsplit(" ", 1)[1]) - 1)
        return Where("stop", self.i, self.hole, self.hole - 1)

    def roles(self, count, last):
        """Each bar's role, as the legend names them."""
        if last:
            return ["sorted"] * count
        if self.kind == "start":
            return ["unreached"] * count
        roles = []
        for k in range(count):
            if k > self.i:
                roles.append("unreached")
            elif k == self.hole:
                roles.append("placed" if self.kind == "place" else "held")
            elif k == self.neighbour:
                roles.append("compared")
            elif k > self.hole:
                roles.append("shifted")
            else:
                roles.append("sorted")
        return roles


def replay(values, order="largest-first"):
    """The code's variables after each step, from running the pseudocode the
    page lists on `values`: None for step 0, then (i, j, key, shown) once the
    step has run, `shown` the array with the held value drawn in its hole.
    Each turn of the while loop that moves a neighbour is one step; the
    compare that ends it is one more (when j reached 0 there is none); the
    put-down, when j moved, one more."""
    a = list(values)
    # compare(key, a[j - 1]) = 1 (or -1, smallest first): the loop goes on.
    goes_on = (lambda key, other: key > other) if order == "largest-first" else (
        lambda key, other: key < other)
    steps = [None]

    def step(i, j, key):
        shown = list(a)
        shown[j] = key
        steps.append((i, j, key, shown))

    for i in range(1, len(a)):
        key = a[i]
        j = i
        step(i, j, key)
        while j > 0:
            if not goes_on(key, a[j - 1]):
                step(i, j, key)
                break
            a[j] = a[j - 1]
            j = j - 1
            step(i, j, key)
        if j != i:
            a[j] = key
            step(i, j, key)
    return steps


def code_marks(variables):
    """Where the marks stand for the code's variables: key and j at the hole,
    j - 1 left of it (while there is one), i at the pass's position."""
    if variables is None:
        return {}
    i, j, key, _ = variables
    marks = {"key": j, "j": j, "i": i}
    if j > 0:
        marks[f"j {MINUS} 1"] = j - 1
    return marks


STEP = re.compile(r"^  (.*?) +\[compares (\d+), swaps (\d+)\]$")
HEADING = re.compile(r"^pass (\d+): hold -?\d+ \(position \d+\)$")


def told_run(lines):
    """One run as the program's --steps lines tell it: its values, its
    opening line (checked), and its steps, (words, compares, swaps) each,
    step 0 the opening, before any count; a pass's heading is a step of its
    own, its words the whole line, its counts those before it."""
    first = lines.index("Our original list of numbers (unsorted):") + 1
    values = [int(v) for v in lines[first].split(", ") if v]
    end = lines.index("Our Insertion Sorted numbers:")
    told = [line for line in lines[first + 1 : end] if line]
    opening = told[:1]
    assert opening == [NOTHING_TO_SORT if len(values) == 1 else SWAP_LINE], opening
    steps = [(None, 0, 0)]
    for line in told[1:]:
        if HEADING.match(line):
            steps.append((line,) + steps[-1][1:])
            continue
        step = STEP.match(line)
        assert step, f"not a step line: {line!r}"
        steps.append((step.group(1), int(step.group(2)), int(step.group(3))))
    return values, opening[0], steps


def where_after(steps):
    """Where each step (of `told_run`) leaves i, the held value and its neighbour."""
    where = [Where("start")]
    for words, *_ in steps[1:]:
        where.append(where[-1].after(words))
    return where


class Run:
    """insertion-sort-explore --steps --html for one input: its step lines and
    its results block, and the page it wrote."""

    def __init__(self, folder, name, args):
        self.page = os.path.join(folder, name + ".html")
        out = subprocess.run([settings.explore, "--steps", "--html", self.page] + args,
                             capture_output=True, text=True, check=True).stdout
        self.values, self.opening, told = told_run(out.split("\n"))
        # steps[k]: (words, compares, swaps, pass, pass ends) for step k; step 0
        # is the opening, before any count.
        self.steps = [(None, 0, 0, 0, False)]
        for words, compares, swaps in told[1:]:
            heading = HEADING.match(words)
            self.steps.append((words, compares, swaps,
                               int(heading.group(1)) if heading else self.steps[-1][3], False))
        # A pass ends at its last step: the one before the next heading, and the last.
        for k in range(1, len(self.steps)):
            if k + 1 == len(self.steps) or HEADING.match(self.steps[k + 1][0]):
                self.steps[k] = self.steps[k][:4] + (True,)
        self.where = where_after(self.steps)
        results = dict(re.findall(r"^Number of (compares|swaps) = (\d+)$", out, re.M))
        self.results = (int(results["compares"]), int(results["swaps"]))
        self.T = len(self.steps) - 1
        self.order = args[args.index("--order") + 1] if "--order" in args else "largest-first"
        self.variables = replay(self.values, self.order)
        # The pseudocode run here takes as many steps as the program prints.
        assert len(self.variables) == len(self.steps), (len(self.variables), len(self.steps))

    def url(self, step=None):
        return "file://" + self.page + ("" if step is None else f"#step={step}")


class PageTest(PageCase):
    @classmethod
    def setUpClass(cls):
        cls.start(settings, "page-test-")
        cls.runs = {
            "worked example": Run(cls.folder.name, "worked", ["--"] + [str(v) for v in WORKED_EXAMPLE]),
            "one value": Run(cls.folder.name, "one", ["5"]),
            "equal values": Run(cls.folder.name, "equal", ["4", "4", "4", "4", "4"]),
            "negatives": Run(cls.folder.name, "negatives", ["--", "-3", "0", "5", "-3", "2", "-8", "0", "-1"]),
            "30 values": Run(cls.folder.name, "thirty", ["--size", "30", "--seed", "15"]),
            "100 values": Run(cls.folder.name, "hundred", ["--size", "100", "--seed", "4"]),
        }

    def setUp(self):
        self.media([])
        super().setUp()

    # ---- helpers ----
    def media(self, features, kind=""):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"media": kind, "features": features})

    def open(self, run, step=None):
        """Loads the page afresh (not only a new fragment) at #step=K."""
        self.driver.get("about:blank")
        self.driver.get(run.url(step))
        self.assertEqual("true", self.driver.execute_script(
            "return document.documentElement.dataset.ready"))

    def shown(self):
        return self.driver.execute_script(READ_PAGE)

    def whole_table(self):
        """Every row of the pass table, read as a reader scrolls its box from
        top to bottom: at each place, once a row stands at the box's middle."""
        return self.driver.execute_async_script("""
const done = arguments[arguments.length - 1];
const box = document.getElementById("pass-box");
const rows = new Map();
box.scrollIntoView({block: "center"});
const number = (cell) => Number(cell.textContent.replace(/[^-\\d]/g, ""));
box.scrollTop = 0;
const look = () => {
  if (box.querySelector("tbody tr:not(.spacer)") === null) {
    done([]);  // no passes
    return;
  }
  const box_ = box.getBoundingClientRect();
  const body = box.querySelector("tbody").getBoundingClientRect();
  const middle = document.elementFromPoint(box_.left + box_.width / 2,
                                           Math.min(box_.top + box_.height / 2, body.bottom - 2));
  const row = middle && middle.closest("#passes tbody tr");
  if (row === null || row.classList.contains("spacer")) {
    requestAnimationFrame(look);  // not drawn yet
    return;
  }
  for (const r of box.querySelectorAll("tbody tr:not(.spacer)")) {
    rows.set(number(r.cells[0]), [...r.cells].map(number));
  }
  if (box.scrollTop + box.clientHeight >= box.scrollHeight - 1) {
    done([...rows.keys()].sort((a, b) => a - b).map((k) => rows.get(k)));
  } else {
    box.scrollTop += box.clientHeight / 2;
    requestAnimationFrame(look);
  }
};
requestAnimationFrame(look);
""")

    def at_step(self, run, step):
        """Waits until the page says it is at step `step` of `run`: in its
        address, which a script may set before the page has followed it, and
        on the screen (presenting, the address says so first)."""
        self.until(lambda d: d.execute_script(
            "return [location.hash.replace(/^#present&/, '#'), document.getElementById('position').textContent]")
            == [f"#step={step}", f"step {step} of {run.T}"], f"the page at step {step}")

    def expect_step(self, run, step, shown=None):
        """The page shows step `step` of `run`, as --steps told it, with the
        code's variables as the pseudocode run here leaves them, once its
        address says it is there."""
        if shown is None:
            self.at_step(run, step)
        shown = shown or self.shown()
        words, compares, swaps, pass_, ends = run.steps[step]
        self.assertEqual(f"step {step} of {run.T}", shown["position"])
        self.assertEqual(f"Number of compares = {compares}", shown["compares"])
        self.assertEqual(f"Number of swaps = {swaps}", shown["swaps"])
        self.assertEqual(f"#step={step}", shown["hash"].replace("#present&", "#"))
        last = step == run.T
        if step == 0:
            if len(run.values) == 1:
                # One value: what --steps says of it, word for word, and no more.
                self.assertEqual(run.opening, shown["narration"])
            else:
                self.assertIn(f"{len(run.values)} values", shown["narration"])
            self.assertEqual(listing(run.values), shown["listing"])
            self.assertEqual([], shown["currentPass"])
            self.assertEqual([], shown["codeLine"])
        else:
            # The last step says the array is sorted.
            sorted_ = f". The array is sorted, {run.order.replace('-', ' ')}."
            self.assertEqual(words + (sorted_ if last else ""), shown["narration"])
            # The current pass's row, unless it is one the quiz still keeps back.
            kept = shown["predicting"] and pass_ > shown["rowsShown"]
            self.assertEqual([] if kept else [str(pass_)], shown["currentPass"])
            # The compare line asks for the result that moves the neighbour on: -1 smallest first.
            lines = [lines for key, lines in CODE_LINES if key in words][0]
            if run.order == "smallest-first":
                lines = [line.replace(") = 1", f") = {MINUS}1") for line in lines]
            self.assertEqual(lines, shown["codeLine"])
        if ends:
            self.assertEqual(f"After pass {pass_}:", shown["listingLabel"])
            self.assertEqual(listing(after_pass(run.values, pass_, run.order)), shown["listing"])
        elif step > 0:
            # Inside a pass, the listing is the last pass's, named so.
            self.assertEqual(f"After pass {pass_ - 1}:" if pass_ > 1
                             else "Our original list of numbers (unsorted):", shown["listingLabel"])
            self.assertEqual(listing(after_pass(run.values, pass_ - 1, run.order)), shown["listing"])

        # The code's variables once the step has run, in the code's terms.
        variables = run.variables[step]
        self.assertEqual((f"i = {NO_VALUE}, j = {NO_VALUE}, key = {NO_VALUE}" if variables is None
                          else "i = {}, j = {}, key = {}".format(*variables[:3])) + INDEX_NOTE,
                         shown["variables"])
        count = len(run.values)
        array = run.values if variables is None else variables[3]
        marks = code_marks(variables)
        roles = run.where[step].roles(count, last)
        bars = shown["bars"]
        self.assertEqual(roles, bars["roles"])
        # While a pass runs, its sorted part a[0..i-1] is bracketed.
        if variables is None or last:
            self.assertIsNone(bars["bracket"])
        else:
            self.assertEqual(list(range(variables[0])), bars["bracket"])
            self.assertEqual([BRACKET], [label for label, *_ in bars["bracketLabel"]])
        if count <= 64:
            # Each mark centred under the bar the code's variable names; each
            # position and value written is its bar's.
            self.assertEqual(marks, {name: k for name, k, _ in bars["marks"]})
            self.assertEqual([], [m for m in bars["marks"] if m[2] > 0.5])
            self.assertEqual([], [p for p in bars["positions"] if p[0] != str(p[1] + 1)])
            self.assertEqual([], [v for v in bars["values"] if v[0] != str(array[v[1]])])
        else:
            self.assertEqual(([], [], []), (bars["marks"], bars["positions"], bars["values"]))
        if count <= 20:
            self.assertIsNone(shown["zoom"])
        else:
            # The positions round the held value, magnified: each with its role,
            # value and position, and over 64 values the marks that fall in it.
            zoom = shown["zoom"]
            self.assertIsNotNone(zoom)
            start = int(re.match(rf"Positions (\d+) to \d+ of {count}, magnified",
                                 shown["zoomCaption"]).group(1)) - 1
            window = range(start, start + 11)
            self.assertEqual(roles[start : start + 11], zoom["roles"])
            self.assertEqual([(str(k + 1), k - start) for k in window],
                             [(text, k) for text, k, _ in zoom["positions"]])
            self.assertEqual([(str(array[k]), k - start) for k in window],
                             [(text, k) for text, k, _ in zoom["values"]])
            if variables is not None:
                self.assertIn(variables[1], window)
            self.assertEqual({name: at - start for name, at in marks.items() if at in window}
                             if count > 64 else {},
                             {name: k for name, k, _ in zoom["marks"]})
        self.assertEqual([], shown["resources"])

    def axe_violations(self):
        return axe_violations(self.driver, self.axe)

    # ---- the tests ----
    def test_opened_at_a_step_shows_that_step(self):
        for name, run in self.runs.items():
            spread = {0, 1, 2, run.T // 4, run.T // 2, 3 * run.T // 4, run.T - 1, run.T}
            ends = sorted(k for k, step in enumerate(run.steps) if step[4])
            ends = set(ends[:: max(1, len(ends) // 12)])
            for step in sorted(k for k in spread | ends if 0 <= k <= run.T):
                with self.subTest(input=name, step=step):
                    self.open(run, step)
                    self.expect_step(run, step)
            with self.subTest(input=name, what="the last step reaches the results block"):
                self.open(run, run.T)
                shown = self.shown()
                self.assertEqual([pass_row(run.values, i) for i in range(1, len(run.values))],
                                 self.whole_table())
                self.assertEqual(f"Number of compares = {run.results[0]}", shown["compares"])
                self.assertEqual(f"Number of swaps = {run.results[1]}", shown["swaps"])
                self.assertEqual(listing(sorted(run.values, reverse=True)), shown["listing"])
                self.assertEqual("polite", shown["live"])

    def test_every_step_in_turn_is_a_steps_line(self):
        # All of them, walked forward with the key, for the inputs small enough.
        for name in ("worked example", "negatives", "equal values"):
            run = self.runs[name]
            self.open(run)
            for step in range(run.T + 1):
                with self.subTest(input=name, step=step):
                    self.expect_step(run, step)
                self.press(Keys.ARROW_RIGHT)

    def test_keys_step_jump_and_play(self):
        run = self.runs["worked example"]
        # In a tab of its own, whose history is short of the browser's cap.
        first_tab = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.addCleanup(self.driver.switch_to.window, first_tab)
        self.addCleanup(self.driver.close)
        self.open(run)
        self.expect_step(run, 0)
        length = self.shown()["historyLength"]
        self.assertLess(length, 10)
        passes = [k for k, step in enumerate(run.steps) if step[0] and step[0].startswith("pass ")]
        for keys, step in [
            ([Keys.ARROW_RIGHT], 1),
            ([Keys.ARROW_RIGHT] * 4, 5),
            ([Keys.ARROW_LEFT], 4),
            ([Keys.END], run.T),
            ([Keys.ARROW_RIGHT], run.T),
            ([Keys.HOME], 0),
            ([Keys.ARROW_LEFT], 0),
            ([Keys.PAGE_DOWN], passes[0]),
            ([Keys.PAGE_DOWN] * 3, passes[3]),
            ([Keys.ARROW_RIGHT], passes[3] + 1),
            ([Keys.PAGE_UP], passes[3]),
            ([Keys.PAGE_UP], passes[2]),
        ]:
            with self.subTest(keys=keys, step=step):
                self.press(*keys)
                self.expect_step(run, step)
        # The address was replaced each time, never added to the history.
        self.assertEqual(length, self.shown()["historyLength"])

        # On the scrubber the keys do the same, once each.
        self.driver.find_element(By.ID, "scrubber").click()
        self.press(Keys.HOME, Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
        self.expect_step(run, 2)

        # Space plays and pauses: at the slowest speed, one step now and the
        # next in two seconds, so that the pause comes before the end.
        speed = self.driver.find_element(By.ID, "speed")
        speed_text = self.driver.find_element(By.ID, "speed-text")
        speed.click()
        self.press(Keys.HOME)  # the speed slider keeps its own keys
        self.until(lambda d: speed_text.text == "1 step every 2 seconds", "the slowest speed")
        self.expect_step(run, 2)
        self.driver.execute_script("document.activeElement.blur()")
        play = self.driver.find_element(By.ID, "play")
        self.press(Keys.SPACE)
        self.until(lambda d: play.text == "Pause Space", "playing")
        # The step played at once is drawn in the first frame after the key,
        # which a busy machine may draw after a second key has come: wait for it.
        self.until(lambda d: d.find_element(By.ID, "position").text.startswith("step 3 "), "step 3 played")
        self.press(Keys.SPACE)
        self.until(lambda d: play.text == "Play Space", "the play button back to Play")
        paused = self.driver.execute_script("return Number(location.hash.split('=')[1])")
        self.assertGreater(paused, 2)
        self.assertLess(paused, run.T)
        # Paused, the player makes no more steps: the next one comes from the key.
        self.press(Keys.ARROW_RIGHT)
        self.expect_step(run, paused + 1)
        # At the fastest, played to the end, it stops there.
        speed.click()
        self.press(Keys.END)
        self.until(lambda d: speed_text.text == "128 steps a second", "the fastest speed")
        self.driver.execute_script("document.activeElement.blur()")
        self.press(Keys.SPACE)
        self.expect_step(run, run.T)
        self.until(lambda d: play.text == "Play Space", "the play button back to Play")

    def test_address_changed_by_hand_moves_the_page(self):
        run = self.runs["30 values"]
        self.open(run, 5)
        for step in (run.T // 2, 0, run.T):
            self.driver.execute_script(f"location.hash = 'step={step}'")
            self.expect_step(run, step)
        self.driver.execute_script(f"location.hash = 'step={run.T + 1000}'")
        self.expect_step(run, run.T)

    def test_buttons_do_what_the_keys_do(self):
        run = self.runs["negatives"]
        self.open(run)
        click = lambda id_: self.driver.find_element(By.ID, id_).click()  # noqa: E731
        passes = [k for k, step in enumerate(run.steps) if step[0] and step[0].startswith("pass ")]
        for button, step in [("forward", 1), ("forward", 2), ("back", 1), ("last", run.T),
                             ("first", 0), ("next-pass", passes[0]), ("next-pass", passes[1]),
                             ("previous-pass", passes[0])]:
            with self.subTest(button=button):
                click(button)
                self.expect_step(run, step)

    def choose(self, position):
        """Clicks the choice of `position` in the question shown."""
        choices = self.driver.find_elements(By.CSS_SELECTOR, "#choices button")
        choices[position - 1].click()

    def click_bar(self, k):
        """Clicks the bars' picture over the centre of bar k (from 0)."""
        svg = self.driver.find_element(By.CSS_SELECTOR, "#bars svg")
        offset = self.driver.execute_script(
            READ_PICTURE + "const svg = document.querySelector('#bars svg');"
            "const box = svg.getBoundingClientRect();"
            "const scale = box.width / svg.viewBox.baseVal.width;"
            "return picture(svg).centres[arguments[0]] * scale - box.width / 2;", k)
        ActionChains(self.driver).move_to_element_with_offset(svg, int(round(offset)), 0).click().perform()

    def quiz_shown(self):
        return self.driver.find_element(By.ID, "quiz").is_displayed()

    def set_speed(self, key):
        """The slowest speed (Home) or the fastest (End)."""
        self.driver.find_element(By.ID, "speed").click()
        self.press(key)
        wanted = "1 step every 2 seconds" if key == Keys.HOME else "128 steps a second"
        self.until(lambda d: d.find_element(By.ID, "speed-text").text == wanted, wanted)
        self.driver.execute_script("document.activeElement.blur()")

    def test_predict_asks_explains_and_plays_the_pass(self):
        run = self.runs["worked example"]
        values = run.values
        heading = {step[3]: k for k, step in enumerate(run.steps) if step[0] and step[0].startswith("pass ")}
        end = {i: max(k for k, step in enumerate(run.steps) if step[3] == i) for i in heading}

        def place(i):
            # Pass i's value goes down after every earlier value at least as large.
            return 1 + sum(1 for v in values[:i] if v >= values[i])

        self.open(run, 0)
        self.set_speed(Keys.HOME)
        self.driver.find_element(By.ID, "predict").click()
        self.driver.execute_script("document.activeElement.blur()")
        self.press(Keys.ARROW_RIGHT)
        self.expect_step(run, 1)
        self.until(lambda d: self.quiz_shown(), "the question")
        # Asked aloud, and met on its choices.
        self.assertEqual("polite", self.driver.find_element(By.ID, "question").get_attribute("aria-live"))
        self.assertEqual("choices", self.driver.execute_script(
            "return document.activeElement.parentElement.id"))
        # Nothing of this pass or later is in the table yet.
        self.assertEqual(0, self.shown()["rowsShown"])
        # It waits for the guess.
        self.press(Keys.ARROW_RIGHT)
        self.until(lambda d: d.find_element(By.ID, "verdict").text.startswith("Choose a position"),
                   "the page to ask for a guess first")
        self.expect_step(run, 1)
        choices = self.driver.find_elements(By.CSS_SELECTOR, "#choices button")
        self.assertEqual(["1", "2"], [c.text for c in choices])

        # Right: the verdict, the score, and the pass played to its end.
        self.set_speed(Keys.END)
        self.choose(place(1))
        verdict = self.driver.find_element(By.ID, "verdict")
        self.until(lambda d: verdict.text.startswith("Right"), "the verdict")
        self.assertIn(f"goes down at position {place(1)}", verdict.text)
        self.assertEqual("Score: 1 of 1", self.driver.find_element(By.ID, "score").text)
        self.assertFalse(self.quiz_shown())
        play = self.driver.find_element(By.ID, "play")
        self.until(lambda d: play.text == "Play Space", "the pass played")
        self.expect_step(run, end[1])
        self.assertEqual(1, self.shown()["rowsShown"])

        # Asked once: back at pass 1's heading, no question.
        self.press(Keys.PAGE_UP)
        self.expect_step(run, heading[1])
        self.assertFalse(self.quiz_shown())

        # Wrong: it says where the value went and why, from the compare that
        # stopped it or the front, and plays the pass out at the chosen
        # speed; at the slowest, a step by hand finds it inside the pass,
        # not at its end.
        for i, key in ((2, Keys.END), (3, Keys.END), (4, Keys.HOME), (5, Keys.END)):
            self.set_speed(key)
            self.press(Keys.PAGE_DOWN)
            self.expect_step(run, heading[i])
            self.until(lambda d: self.quiz_shown(), "the question")
            self.assertEqual(i - 1, self.shown()["rowsShown"])
            choice = place(i) % (i + 1) + 1
            self.choose(choice)
            self.until(lambda d: verdict.text.startswith(
                f"Not this time: you chose position {choice}; {values[i]} goes down at position "
                f"{place(i)}."), "the verdict on this pass")
            stop = [step[0] for step in run.steps[heading[i]: end[i] + 1]
                    if "stops" in step[0] or "stays at" in step[0]]
            if not stop:
                self.assertIn("to the front", verdict.text)
            else:
                other = stop[0].split(" with ")[1].split(":")[0]
                self.assertIn(f"stops at {other}, which is "
                              + ("equal" if "equal" in stop[0] else "larger"), verdict.text)
            self.assertEqual(f"Score: 1 of {i}", self.driver.find_element(By.ID, "score").text)
            if key == Keys.HOME:
                # Four steps on from the heading: even a slow machine steps by
                # hand before the player has made them all.
                self.assertGreater(end[i] - heading[i], 4)
                self.until(lambda d: play.text == "Pause Space", "the pass playing")
                self.press(Keys.ARROW_RIGHT)  # a step by hand stops the player
                self.until(lambda d: play.text == "Play Space", "the player stopped")
                step = self.driver.execute_script("return Number(location.hash.split('=')[1])")
                self.assertIn(step, range(heading[i] + 1, end[i]))
                self.driver.execute_script(f"location.hash = 'step={end[i]}'")
            else:
                self.until(lambda d: play.text == "Play Space", "the pass played")
            self.expect_step(run, end[i])

        # Playing, it stops for each question and plays on after the answer.
        self.press(Keys.SPACE)
        self.expect_step(run, heading[6])
        self.until(lambda d: self.quiz_shown(), "the question of pass 6")
        # A click on the held value's own bar is an answer too: it can stay.
        self.click_bar(6)
        self.until(lambda d: d.find_element(By.ID, "score").text.endswith(" of 6"), "the answer counted")
        self.expect_step(run, heading[7])
        self.until(lambda d: self.quiz_shown(), "the question of pass 7, played on to")
        self.assertEqual(6, self.shown()["rowsShown"])
        self.assertEqual([], self.axe_violations())

        # Predict off shows the whole table; on again, a new score.
        self.driver.find_element(By.ID, "predict").click()
        self.until(lambda d: not self.quiz_shown(), "the question gone")
        self.assertEqual(len(values) - 1, self.shown()["rowsShown"])
        self.driver.find_element(By.ID, "predict").click()
        self.until(lambda d: self.quiz_shown(), "the question again")
        self.assertFalse(self.driver.find_element(By.ID, "score").is_displayed())
        self.choose(place(7))
        self.until(lambda d: d.find_element(By.ID, "score").text == "Score: 1 of 1", "a new score")

    def headings(self, run):
        """Each pass's first step (its heading), by pass."""
        return {step[3]: k for k, step in enumerate(run.steps) if step[0] and step[0].startswith("pass ")}

    @staticmethod
    def place(values, i):
        """Where pass i's value goes down: after every earlier value at least as large."""
        return 1 + sum(1 for v in values[:i] if v >= values[i])

    def test_predict_while_playing_waits_at_each_question(self):
        run = self.runs["worked example"]
        heading = self.headings(run)
        self.open(run, 0)
        self.set_speed(Keys.END)
        self.driver.find_element(By.ID, "predict").click()
        # Everything the verdict line comes to say, and whether a question
        # was open when it did.
        self.driver.execute_script("""
window.verdicts = [];
const verdict = document.getElementById("verdict");
new MutationObserver(() => window.verdicts.push(
  [verdict.textContent, !document.getElementById("quiz").hidden])).observe(
  verdict, {childList: true, characterData: true, subtree: true});""")
        self.driver.execute_script("document.activeElement.blur()")
        play = self.driver.find_element(By.ID, "play")
        self.press(Keys.SPACE)
        # The player stops at each question and waits there; each answer
        # plays on to the next question.
        explained = []
        for i in (1, 2, 3, 4):
            self.until(lambda d: self.quiz_shown() and play.text == "Waiting for an answer Space",
                       f"the player waiting at pass {i}'s question")
            self.expect_step(run, heading[i])
            self.assertEqual(i - 1, self.shown()["rowsShown"])
            choice = self.place(run.values, i) if i % 2 else 1 + self.place(run.values, i) % (i + 1)
            self.choose(choice)
            explained.append(("Right: " if i % 2 else f"Not this time: you chose position {choice}; ")
                             + f"{run.values[i]} goes down at position {self.place(run.values, i)}.")
        self.until(lambda d: self.quiz_shown() and play.text == "Waiting for an answer Space", "pass 5's question")
        self.expect_step(run, heading[5])
        # Each explanation stood until the next question was asked, and then
        # went; nothing asked for a guess that nobody was asked for.
        verdicts = self.driver.execute_script("return window.verdicts")
        self.assertEqual([(False, True)] * 4, [(open_, next_[1]) for (_, open_), next_ in
                                               zip(verdicts[::2], verdicts[1::2])])
        self.assertEqual(["" for _ in explained], [text for text, _ in verdicts[1::2]])
        self.assertEqual(explained, [text.split(". ")[0] + "." for text, _ in verdicts[::2]])

    def test_an_open_question_holds_every_way_forward(self):
        run = self.runs["worked example"]
        heading = self.headings(run)
        self.open(run, heading[3])
        self.driver.find_element(By.ID, "predict").click()
        self.until(lambda d: self.quiz_shown(), "the question")
        click = lambda id_: lambda: self.driver.find_element(By.ID, id_).click()  # noqa: E731
        scrubber = self.driver.find_element(By.ID, "scrubber")

        def slider_to_the_end():
            ActionChains(self.driver).move_to_element_with_offset(
                scrubber, scrubber.size["width"] // 2 - 2, 0).click().perform()

        def blurred(*keys):
            def send():
                self.driver.execute_script("document.activeElement.blur()")
                self.press(*keys)
            return send

        ways = [
            ("Right", lambda: self.press(Keys.ARROW_RIGHT)),  # on the choice the page focused
            ("Right, elsewhere", blurred(Keys.ARROW_RIGHT)),
            ("PageDown", blurred(Keys.PAGE_DOWN)),
            ("End", blurred(Keys.END)),
            ("Space", blurred(Keys.SPACE)),
            ("Forward", click("forward")),
            ("Next pass", click("next-pass")),
            ("Last", click("last")),
            ("Play", click("play")),
            ("the step slider", slider_to_the_end),
            ("the address", lambda: self.driver.execute_script(f"location.hash = 'step={run.T}'")),
        ]
        nag = "Choose a position first, or turn Predict off."
        verdict = self.driver.find_element(By.ID, "verdict")
        for name, way in ways:
            with self.subTest(way=name):
                # Back and forward again: the question is asked afresh, with no
                # request for a guess yet.
                self.driver.execute_script("document.activeElement.blur()")
                self.press(Keys.ARROW_LEFT)
                self.expect_step(run, heading[3] - 1)
                self.assertEqual(("", False), (verdict.text, self.quiz_shown()))
                self.press(Keys.ARROW_RIGHT)
                self.expect_step(run, heading[3])
                self.until(lambda d: self.quiz_shown(), "the question again")
                self.assertEqual("", verdict.text)
                way()
                self.until(lambda d: verdict.text == nag, "the request for a guess")
                # Held where it was: the same step, address and question, the
                # table still without this pass, the slider back, not playing.
                self.expect_step(run, heading[3])
                self.assertTrue(self.quiz_shown())
                self.assertEqual(2, self.shown()["rowsShown"])
                self.assertEqual(str(heading[3]), scrubber.get_attribute("value"))
                self.assertEqual("Play Space", self.driver.find_element(By.ID, "play").text)
        # A request for a guess goes with its question.
        self.driver.execute_script("document.activeElement.blur()")
        self.press(Keys.HOME)
        self.expect_step(run, 0)
        self.assertEqual(("", False), (verdict.text, self.quiz_shown()))

        # On a focused choice, Space answers as Enter does: the first choice,
        # which the page focuses, then the second, reached with Tab.
        self.set_speed(Keys.END)
        predict = self.driver.find_element(By.ID, "predict")
        for i, keys, chosen in ((3, [Keys.SPACE], 1), (4, [Keys.TAB, Keys.ENTER], 2)):
            with self.subTest(keys=keys):
                # Predict off to go there, and on again to be asked there.
                predict.click()
                self.driver.execute_script(f"location.hash = 'step={heading[i]}'")
                self.expect_step(run, heading[i])
                predict.click()
                self.until(lambda d: self.quiz_shown(), "the question")
                self.press(*keys)
                place = self.place(run.values, i)
                self.until(lambda d: verdict.text.startswith(
                    "Right:" if chosen == place else f"Not this time: you chose position {chosen};"),
                    f"position {chosen} chosen")

    def test_after_sort_or_generate_the_keys_step(self):
        run = self.runs["worked example"]
        self.open(run, 5)
        if not self.driver.find_elements(By.ID, "input-panel"):
            self.skipTest("the page was written without its input panel")
        self.until(lambda d: d.execute_script("return document.documentElement.dataset.panel"),
                   "the panel")
        self.driver.find_element(By.CSS_SELECTOR, "#input-details summary").click()
        field = self.driver.find_element(By.ID, "values-field")
        position = self.driver.find_element(By.ID, "position")
        for name, act in [
            ("Enter in the Values field", lambda: (field.clear(), field.send_keys("5 3 9 1", Keys.ENTER))),
            ("Sort", lambda: self.driver.find_element(By.ID, "sort-button").click()),
            ("Generate", lambda: self.driver.find_element(By.ID, "generate-button").click()),
        ]:
            with self.subTest(act=name):
                self.press(Keys.END)  # away from step 0
                act()
                self.until(lambda d: position.text.startswith("step 0 of "), "the new values")
                self.assertEqual("bars", self.driver.execute_script("return document.activeElement.id"))
                self.press(Keys.ARROW_RIGHT)
                self.until(lambda d: position.text.startswith("step 1 of "), "a step")
                self.press(Keys.SPACE)
                self.until(lambda d: d.find_element(By.ID, "play").text == "Pause Space", "playing")
                self.press(Keys.SPACE)
                self.until(lambda d: d.find_element(By.ID, "play").text == "Play Space", "paused")

    def test_space_plays_on_a_button_and_page_keys_page_the_table(self):
        run = self.runs["30 values"]
        self.open(run, 5)
        self.set_speed(Keys.HOME)
        play = self.driver.find_element(By.ID, "play")
        for button in ("first", "forward", "play"):
            with self.subTest(button=button):
                self.driver.execute_script(
                    "window.clicks = 0; const b = document.getElementById(arguments[0]);"
                    "b.addEventListener('click', () => { ++window.clicks; }); b.focus();", button)
                self.press(Keys.SPACE)
                self.until(lambda d: play.text == "Pause Space", "playing")
                self.press(Keys.SPACE)
                self.until(lambda d: play.text == "Play Space", "paused")
                # Both keys have come and gone: the button was never pressed.
                self.assertEqual(0, self.driver.execute_script("return window.clicks"))
        step = self.driver.execute_script("return location.hash")
        box = self.driver.find_element(By.ID, "pass-box")
        self.driver.execute_script("arguments[0].focus()", box)
        self.press(Keys.PAGE_DOWN)
        self.until(lambda d: d.execute_script("return arguments[0].scrollTop", box) > 0,
                   "the table to scroll")
        self.assertEqual(step, self.driver.execute_script("return location.hash"))

    def window(self, width, height, zoom=1):
        """A window of width x height, zoomed as the browser's zoom does: the
        page then has width / zoom x height / zoom CSS pixels."""
        emulate_window(self.driver, width, height, 500, zoom)
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})

    def test_fits_a_projector_and_a_phone(self):
        many = os.path.join(self.folder.name, "many.html")
        subprocess.run([settings.explore, "--no-trace", "--html", many, "--size", "1000", "--seed", "2"],
                       capture_output=True, check=True)
        pages = {"worked example": self.runs["worked example"].url(30),
                 "64 values": None, "1000 values": "file://" + many + "#step=300000"}
        sixty = os.path.join(self.folder.name, "sixty.html")
        subprocess.run([settings.explore, "--no-trace", "--html", sixty, "--size", "64", "--seed", "2"],
                       capture_output=True, check=True)
        pages["64 values"] = "file://" + sixty + "#step=700"
        in_view = """
const inside = (e) => { const r = e.getBoundingClientRect();
  return r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight; };
return [...document.querySelectorAll(arguments[0])].filter((e) => !inside(e)).map(
  (e) => e.id || e.tagName + ' ' + e.textContent.slice(0, 40));
"""
        wanted = "#bars svg, #narration, #counts, #pseudocode li.current, .buttons, #scrubber"
        sideways = ("return [document.documentElement.scrollWidth - document.documentElement.clientWidth,"
                    " [...document.querySelectorAll('th')].filter((th) => th.scrollWidth > th.clientWidth)"
                    ".map((th) => th.textContent)]")
        # A heading's word on two lines, a line of the code wider than its box.
        broken = """
const broken = [];
for (const th of document.querySelectorAll("#passes th")) {
  const node = th.firstChild;
  let at = 0;
  for (const word of node.textContent.split(" ")) {
    const range = document.createRange();
    range.setStart(node, at);
    range.setEnd(node, at + word.length);
    if (range.getClientRects().length !== 1) broken.push(word);
    at += word.length + 1;
  }
}
const code = document.getElementById("pseudocode");
return [broken, [...code.children].filter((li) => li.scrollWidth > li.clientWidth
  || li.getBoundingClientRect().right > code.getBoundingClientRect().right).map((li) => li.textContent)];
"""
        for name, url in pages.items():
            for width, height in ((1280, 720), (1024, 768), (1920, 1080), (375, 667)):
                with self.subTest(input=name, size=f"{width}x{height}"):
                    self.window(width, height)
                    self.driver.get("about:blank")
                    self.driver.get(url)
                    self.until(lambda d: d.execute_script("return document.documentElement.dataset.ready"),
                               "the page")
                    overflow, clipped = self.driver.execute_script(sideways)
                    self.assertEqual(0, overflow)
                    self.assertEqual([], clipped)
                    self.assertEqual([[], []], self.driver.execute_script(broken))
                    if height <= 768 and width >= 1024:
                        self.assertEqual([], self.driver.execute_script(in_view, wanted))
                    if width == 375:
                        # On a phone the bars, the narration and the controls share a screen.
                        self.assertEqual([], self.driver.execute_script(
                            in_view, "#bars svg, #narration, .buttons, #scrubber"))
                    if width == 375 and name == "worked example":
                        # Asked where the last pass's value goes (12 choices), the
                        # choices and the bars share it too.
                        run = self.runs["worked example"]
                        heading = [k for k, step in enumerate(run.steps)
                                   if step[0] and step[0].startswith("pass 11:")][0]
                        self.driver.execute_script(f"location.hash = 'step={heading}'")
                        self.expect_step(run, heading)
                        self.driver.find_element(By.ID, "predict").click()
                        self.until(lambda d: self.quiz_shown(), "the question")
                        self.assertEqual([], self.driver.execute_script(
                            in_view, "#bars svg, #question, #choices"))

    def test_present_view_is_large_and_on_one_screen(self):
        run = self.runs["worked example"]
        heading = self.headings(run)
        in_view = """
const inside = (e) => { const r = e.getBoundingClientRect();
  return r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight; };
return [...document.querySelectorAll(arguments[0])].filter((e) => !inside(e)).map(
  (e) => e.id || e.tagName + ' ' + e.textContent.slice(0, 40));
"""
        shown = """
return [...document.querySelectorAll("#about, #input-panel, #counts, #legend, #listing-section, #pass-list")]
  .filter((e) => e.getClientRects().length > 0).map((e) => e.id || e.tagName);
"""
        # The smallest size on the screen, in CSS pixels, of each kind of text.
        sizes = """
const size = (selector) => Math.min(...[...document.querySelectorAll(selector)].map(
  (e) => parseFloat(getComputedStyle(e).fontSize)));
const svg = document.querySelector("#bars svg");
const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
const drawn = (kind) => Math.min(...[...svg.querySelectorAll("text." + kind)]
  .filter((t) => t.getAttribute("visibility") !== "hidden")
  .map((t) => parseFloat(getComputedStyle(t).fontSize) * scale));
return {narration: size("#narration"), variables: size("#variables"), code: size("#pseudocode li"),
        values: drawn("value"), positions: drawn("position"), marks: drawn("marker")};
"""
        everything = "#bars svg, #narration, #variables, #pseudocode, #controls .buttons, #scrubber"
        for width, height, zoom in ((1280, 720, 1), (1024, 768, 1), (1280, 720, 1.25), (1280, 720, 1.5)):
            with self.subTest(size=f"{width}x{height}", zoom=zoom):
                self.window(width, height, zoom)
                self.open(run, 30)
                self.driver.find_element(By.ID, "present").click()
                self.assertEqual("true", self.driver.find_element(By.ID, "present").get_attribute("aria-pressed"))
                self.assertEqual([], self.driver.execute_script(shown))
                # The bars, the words and the code's line on one screen, at any zoom.
                self.assertEqual([], self.driver.execute_script(
                    in_view, "#bars svg, #narration, #pseudocode li.current"))
                if zoom == 1:
                    self.assertEqual([], self.driver.execute_script(in_view, everything))
                if (width, zoom) == (1280, 1):
                    # Large enough for the back row.
                    self.assertEqual({"narration": True, "variables": True, "code": True,
                                      "values": True, "positions": True, "marks": True},
                                     {kind: size >= (32 if kind == "narration" else 24)
                                      for kind, size in self.driver.execute_script(sizes).items()},
                                     self.driver.execute_script(sizes))
                    # Stepping, and asked where a value goes: the choices too.
                    self.press(Keys.ARROW_RIGHT)
                    self.expect_step(run, 31)
                    self.driver.execute_script(f"location.hash = 'present&step={heading[10]}'")
                    self.expect_step(run, heading[10])
                    self.driver.find_element(By.ID, "predict").click()
                    self.until(lambda d: self.quiz_shown(), "the question")
                    self.assertEqual([], self.driver.execute_script(in_view, everything + ", #choices"))
                    self.assertEqual([], self.axe_violations())
                # And back.
                self.driver.execute_script("window.stepPage.setPresent(false)")
                self.assertEqual("false", self.driver.find_element(By.ID, "present").get_attribute("aria-pressed"))
                self.assertIn("about", self.driver.execute_script(shown))

    def test_played_rate_is_the_rate_shown(self):
        # The dearest 12 values (every one travels to the front), and 1000.
        twelve = Run(self.folder.name, "ascending", [str(v) for v in range(1, 13)])
        thousand = os.path.join(self.folder.name, "rate-1000.html")
        subprocess.run([settings.explore, "--no-trace", "--html", thousand, "--size", "1000", "--seed", "3"],
                       capture_output=True, check=True)
        # Plays at one speed from step 0, and notes each step drawn with the
        # time of the frame it was drawn in (the clock the page steps by), for
        # at least `least` milliseconds or to the end.
        play = """
const [index, least, done] = arguments;
const speed = document.getElementById("speed");
speed.value = String(index);
speed.dispatchEvent(new Event("input"));
const shown = document.getElementById("speed-text").textContent;
const position = document.getElementById("position");
const button = document.getElementById("play");
const samples = [];
const observer = new MutationObserver(() => samples.push(
  [document.timeline.currentTime, Number(position.textContent.split(" ")[1])]));
observer.observe(position, {childList: true, characterData: true, subtree: true});
button.click();
const check = () => {
  const playing = button.textContent.startsWith("Pause");
  const span = samples.length > 1 ? samples[samples.length - 1][0] - samples[0][0] : 0;
  if (span >= least || (!playing && samples.length > 1)) {
    if (playing) button.click();
    observer.disconnect();
    done([shown, samples]);
  } else {
    requestAnimationFrame(check);
  }
};
requestAnimationFrame(check);
"""
        for name, url in (("12 values", twelve.url(0)), ("1000 values", "file://" + thousand + "#step=0")):
            self.driver.get("about:blank")
            self.driver.get(url)
            for index in range(9):
                with self.subTest(input=name, speed=index):
                    self.driver.execute_script("document.activeElement.blur()")
                    self.press(Keys.HOME)
                    self.until(lambda d: d.find_element(By.ID, "position").text.startswith("step 0 "),
                               "step 0")
                    rate = 0.5 * 2 ** index
                    shown, samples = self.driver.execute_async_script(play, index, max(600, 1000 / rate))
                    self.assertEqual("1 step every 2 seconds" if index == 0 else
                                     f"{int(rate)} step{'s' if rate > 1 else ''} a second", shown)
                    # Each frame shows the step due at the frame's time: the
                    # page steps by the clock, so the steps between any two
                    # frames are the elapsed time's steps, give or take the
                    # one that rounding down can take or add at each end,
                    # however late a busy machine draws the frames; but never
                    # past the last step, where a late frame stops short of
                    # the step its time is due. (A rate reckoned over the
                    # whole span would be off by up to one step in the span's
                    # few: 1 in 5 at 8 steps a second.)
                    self.assertGreater(len(samples), 1)
                    last = int(self.driver.find_element(By.ID, "position").text.split()[3])
                    start, first = samples[0]
                    for time, step in samples:
                        off = (step - first) - rate * (time - start) / 1000
                        self.assertLess(off, 1 + 1e-6, (rate, time - start, step, len(samples)))
                        if step < last:
                            self.assertGreater(off, -1 - 1e-6, (rate, time - start, step, len(samples)))

    def test_texts_on_the_bars_never_overlap(self):
        sixty = os.path.join(self.folder.name, "labels.html")
        subprocess.run([settings.explore, "--no-trace", "--html", sixty, "--", *[str((37 * k) % 64 + 10) for k in range(64)]],
                       capture_output=True, check=True)
        # Three characters wide: too wide for a readable label at 1280.
        wide = os.path.join(self.folder.name, "wide.html")
        subprocess.run([settings.explore, "--no-trace", "--html", wide, "--", *[str((37 * k) % 64 - 20) for k in range(64)]],
                       capture_output=True, check=True)
        # Where the held value is near the front, its marks crowd the first bars.
        generated = os.path.join(self.folder.name, "generated.html")
        subprocess.run([settings.explore, "--no-trace", "--html", generated, "--size", "64", "--seed", "2"],
                       capture_output=True, check=True)
        boxes = """
const texts = (svg) => [...svg.querySelectorAll("text")]
  .filter((t) => t.getAttribute("visibility") !== "hidden" && t.textContent !== ""
    && getComputedStyle(t).display !== "none")
  .map((t) => { const r = t.getBoundingClientRect();
    return [t.getAttribute("class") + " " + t.textContent, r.left, r.top, r.right, r.bottom]; });
return [...document.querySelectorAll("#bars svg, #zoom-bars svg")].map(
  (svg) => svg.closest("[hidden]") ? [] : texts(svg));
"""
        cases = [(sixty, 900, 1920, False, 64), (sixty, 900, 1280, False, 64), (wide, 900, 1280, False, 0),
                 (generated, 400, 1280, False, None), (generated, 400, 1024, False, None),
                 (generated, 409, 1280, False, None),  # a heading: i, j and key at one bar
                 (generated, 400, 375, False, None), (generated, 400, 1280, True, None),
                 (sixty, 3, 375, False, None), (self.runs["worked example"].page, 30, 1280, True, 12)]
        for page, step, width, present, values in cases:
            with self.subTest(page=os.path.basename(page), step=step, width=width, present=present):
                self.window(width, 720)
                self.driver.get("about:blank")
                self.driver.get("file://" + page + f"#step={step}")
                if present:
                    self.driver.execute_script("window.stepPage.setPresent(true)")
                shown = self.shown()
                if values is not None:
                    # Readable where there is room for them all, left out where not.
                    self.assertEqual(values, len(shown["bars"]["values"]))
                if width >= 1280 and not present:
                    # Up to 64 values, where they fit, every bar carries its position.
                    self.assertEqual([str(k + 1) for k in range(len(shown["bars"]["roles"]))],
                                     [text for text, *_ in shown["bars"]["positions"]])
                for texts in self.driver.execute_script(boxes):
                    for k, a in enumerate(texts):
                        for b in texts[k + 1 :]:
                            apart = a[3] <= b[1] or b[3] <= a[1] or a[4] <= b[2] or b[4] <= a[2]
                            self.assertTrue(apart, (a, b))

    def test_each_role_stands_out_from_the_paper(self):
        run = self.runs["worked example"]

        def luminance(colour):
            channels = [int(c) / 255 for c in re.findall(r"[\d.]+", colour)[:3]]
            linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
            return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

        def contrast(a, b):
            high, low = sorted((luminance(a), luminance(b)), reverse=True)
            return (high + 0.05) / (low + 0.05)

        for scheme in ("light", "dark"):
            self.media([{"name": "prefers-color-scheme", "value": scheme}])
            self.open(run, 0)
            styles = self.driver.execute_script("""
const svg = document.querySelector('#bars svg');
const paper = getComputedStyle(document.body).backgroundColor;
return ['unreached', 'sorted', 'shifted', 'compared', 'held', 'placed'].map((role) => {
  const rect = document.createElementNS('http://www.w3.org/2000/svg', 'path');
  rect.setAttribute('class', role);
  svg.appendChild(rect);
  const s = getComputedStyle(rect);
  const found = [role, paper, s.fill, s.stroke, parseFloat(s.strokeWidth)];
  rect.remove();
  return found;
});""")
            for role, paper, fill, stroke, width in styles:
                with self.subTest(scheme=scheme, role=role):
                    outlined = stroke != "none" and width >= 1 and contrast(stroke, paper) >= 3
                    self.assertTrue(contrast(fill, paper) >= 3 or outlined,
                                    (fill, stroke, width, paper, contrast(fill, paper)))

    def test_accessible(self):
        for name, step, present in (("worked example", 30, False), ("30 values", 100, False),
                                    ("100 values", 1500, False), ("one value", 0, False),
                                    ("worked example", 30, True), ("30 values", 100, True)):
            run = self.runs[name]
            for scheme in ("light", "dark"):
                with self.subTest(input=name, scheme=scheme, present=present):
                    self.media([{"name": "prefers-color-scheme", "value": scheme}])
                    self.open(run, step)
                    if present:
                        self.driver.execute_script("window.stepPage.setPresent(true)")
                    self.assertEqual([], self.axe_violations())

    def test_the_code_says_what_its_compare_asks(self):
        # Step 2 of 4 9 2: 9 against 4, which it passes largest first and
        # stops at smallest first.
        said = {"largest-first": "compare(9, 4) = 1: 9 is greater than 4, so 4 moves one place right.",
                "smallest-first": "compare(9, 4) = 1: 9 is not less than 4, so the loop stops; 9 stays at "
                                  "position 2."}
        orders = [("largest-first", []), ("smallest-first", ["--order", "smallest-first"])]
        for order, args in orders:
            with self.subTest(order=order):
                if args and subprocess.run([settings.explore, "--no-trace"] + args + ["1"],
                                           capture_output=True).returncode != 0:
                    self.skipTest("the program sorts largest first only")
                run = Run(self.folder.name, order, args + ["--", "4", "9", "2"])
                self.open(run, 2)
                self.expect_step(run, 2)
                sign = "1" if order == "largest-first" else f"{MINUS}1"
                self.assertEqual(f"while j > 0 and compare(key, a[j {MINUS} 1]) = {sign}",
                                 self.driver.find_element(By.CSS_SELECTOR, "[data-line=compare]").text.strip())
                self.assertEqual(said[order], self.driver.find_element(By.ID, "compare-meaning").text)

    def test_every_control_is_reached_by_tab_with_a_visible_focus(self):
        self.open(self.runs["worked example"], 3)
        wanted = {"first", "previous-pass", "back", "play", "forward", "next-pass", "last",
                  "present", "scrubber", "speed", "predict", "pass-box"}
        reached = set()
        for _ in range(len(wanted) + 5):
            self.driver.execute_script("window.focusBefore = document.activeElement")
            self.press(Keys.TAB)
            self.until(lambda d: d.execute_script(
                "return document.activeElement !== window.focusBefore"), "the focus to move")
            focus = self.driver.execute_script(
                "const e = document.activeElement; const s = getComputedStyle(e);"
                "return [e.id, s.outlineStyle, parseFloat(s.outlineWidth)];")
            if focus[0] in wanted:
                reached.add(focus[0])
                self.assertNotEqual("none", focus[1], focus[0])
                self.assertGreaterEqual(focus[2], 2, focus[0])
        self.assertEqual(wanted, reached)

    def test_reduced_motion_prints_and_stays_offline(self):
        run = self.runs["worked example"]
        self.media([{"name": "prefers-reduced-motion", "value": "reduce"}])
        self.open(run, 4)
        self.press(Keys.ARROW_RIGHT)
        self.expect_step(run, 5)

        # Printed, the page is its handout alone (handout_test.py reads it).
        self.media([], "print")
        printed = self.driver.execute_script(
            "const s = (id) => getComputedStyle(document.getElementById(id));"
            "return [s('controls').display, s('now').display, s('pass-list').display,"
            " s('handout').display];")
        self.assertEqual(["none", "none", "none", "block"], printed)
        pdf = self.driver.execute_cdp_cmd("Page.printToPDF", {})
        self.assertTrue(base64.b64decode(pdf["data"]).startswith(b"%PDF"))

        # The policy lets in nothing from outside: an image added now is refused.
        self.driver.execute_script(
            "const i = document.createElement('img'); i.src = 'http://127.0.0.1:9/x.png';"
            "document.body.appendChild(i);")
        refused = self.until(lambda d: [e["message"] for e in d.get_log("browser")],
                             "the console to say the image was refused")
        self.assertEqual(1, len(refused), refused)
        self.assertIn("violates the following Content Security Policy directive", refused[0])

    def test_screenshot_of_a_middle_step(self):
        if not settings.screenshot:
            self.skipTest("no --screenshot")
        run = self.runs["worked example"]
        self.open(run, 30)
        self.expect_step(run, 30)
        shot = self.driver.execute_cdp_cmd(
            "Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
        with open(settings.screenshot, "wb") as out:
            out.write(base64.b64decode(shot["data"]))


def main():
    global settings
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--explore", required=True)
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    parser.add_argument("--chromium")
    parser.add_argument("--chromedriver")
    parser.add_argument("--screenshot", help="where to save the picture of a middle step")
    settings, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
