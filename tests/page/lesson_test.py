#!/usr/bin/python3
"""What the step-through page says to a class, in headless Chromium, against
the program's own --steps for the same input: the sentence under the code at
every step (what the compare gave), the pass keys over two runs (every pass
of both reached, where each run is), both runs' listings and tables of
passes, the worst case's compares added up under each table, the best and
worst case in the fewest/most line, the variables line and the marks (kept
apart in two monospace fonts, i in the marks' rows), lines that must not
break badly at a projector's and a phone's size, and the quiz put away after
Home.

    /usr/bin/python3 lesson_test.py --explore PATH --axe axe.min.js \\
        --cmake PATH --embed embed.cmake --page-html page.html --scripts A|B
        --styles C|D [--chromium PATH] [--chromedriver PATH] [--screenshots FOLDER]
"""

import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, PageCase, browser_test_settings, emulate_window  # noqa: E402
from page_test import HEADING, MINUS, told_run  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

settings = None  # the command line, read in main()

WORKED_EXAMPLE = ["7", "3", "12", "3", "9", "1", "7", "10", "5", "12", "2", "8"]
SHIFT = re.compile(r"^compare (-?\d+) with (-?\d+): (greater|smaller|equal), -?\d+ moves right$")
STOP = re.compile(r"^compare (-?\d+) with (-?\d+): (greater|smaller|equal), -?\d+ "
                  r"(stops|stays at position (\d+))$")
DOWN = re.compile(r"^-?\d+ goes down at position (\d+)$")
GAVE = {"greater": "1", "smaller": MINUS + "1", "equal": "0"}

# The fonts the marks are tried in: the family, and the Debian package with it.
FONTS = [("DejaVu Sans Mono", "fonts-dejavu-core"), ("Noto Sans Mono", "fonts-noto-mono")]
FONT_CONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test name="family"><string>monospace</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>{family}</string></edit>
  </match>
</fontconfig>
"""


class Told:
    """One run as --steps tells it: its order, values, steps ((words,
    compares, swaps), step 0 the opening), the steps of its passes' headings,
    each pass's row (held value, position it went down at, compares, swaps),
    its sorted values and the figures of its results block."""

    def __init__(self, lines):
        inversions = [line for line in lines if line.startswith("Inversions (pairs")][0]
        self.order = "smallest-first" if "a[i] > a[j]" in inversions else "largest-first"
        self.values, _, self.steps = told_run(lines)
        self.T = len(self.steps) - 1
        self.headings = [k for k, (words, _, _) in enumerate(self.steps) if words and HEADING.match(words)]
        self.sorted = lines[lines.index("Our Insertion Sorted numbers:") + 1]
        self.results = {}
        for line in lines[lines.index("Results:") + 1:]:
            figure = re.match(r"^(.*?) = (-?[\d.]+)$", line)
            if not figure:
                break
            self.results[figure.group(1)] = figure.group(2)
        self.rows = []
        for p, start in enumerate(self.headings):
            end = self.headings[p + 1] - 1 if p + 1 < len(self.headings) else self.T
            held = int(self.steps[start][0].split("hold ")[1].split()[0])
            words = self.steps[end][0]
            place = DOWN.match(words) or STOP.match(words)
            position = int(place.group(1) if DOWN.match(words) else place.group(5))
            before = self.steps[start]
            self.rows.append([p + 1, held, position, self.steps[end][1] - before[1],
                              self.steps[end][2] - before[2]])

    def pass_at(self, step):
        """Where the run is at the page's step `step`, as the page says it."""
        if step == 0:
            return "at the start"
        if step >= self.T:
            return "sorted"
        return "in pass " + str(sum(1 for k in self.headings if k <= step))

    def sentence(self, step):
        """The sentence under the code at step `step`: what its compare gave,
        from the step's words; None where the step compares nothing."""
        if step == 0 or step > self.T:
            return None
        words = self.steps[step][0]
        than = "greater" if self.order == "largest-first" else "less"
        shift = SHIFT.match(words)
        if shift:
            held, other, how = shift.groups()
            return f"compare({held}, {other}) = {GAVE[how]}: {held} is {than} than {other}, " \
                   f"so {other} moves one place right"
        stop = STOP.match(words)
        if not stop:
            return None
        held, other, how, stays, position = stop.groups()
        if stays.startswith("stops"):
            position = DOWN.match(self.steps[step + 1][0]).group(1)
            then = "goes down at position"
        else:
            then = "stays at position"
        return f"compare({held}, {other}) = {GAVE[how]}: {held} is not {than} than {other}, " \
               f"so the loop stops; {held} {then} {position}"


class Page:
    """insertion-sort-explore --steps --html for these arguments: the page, and
    each run as told (the second, with --versus)."""

    def __init__(self, folder, name, args):
        self.path = os.path.join(folder, name + ".html")
        run = subprocess.run([settings.explore, "--steps", "--html", self.path] + args,
                             capture_output=True, text=True)
        assert run.returncode == 0, (args, run.stderr)
        first, _, beside = run.stdout.partition("\nBeside it: ")
        self.runs = [Told(first.split("\n"))]
        if beside:
            lines = beside.split("\n")
            self.runs.append(Told(lines))
            table = lines[lines.index("Both runs:") + 1]
            self.labels = [label.strip() for label in table.split("  ") if label.strip()]
        self.T = max(run.T for run in self.runs)


def sum_line(terms):
    """A sum as the page writes it: every term up to 12 of them, else the
    first three, an ellipsis and the last."""
    shown = [str(t) for t in terms]
    if len(shown) > 12:
        shown = shown[:3] + ["\u2026"] + shown[-1:]
    return " + ".join(shown)


# Each text of the bars' pictures as its box on the screen: its class, its
# text, left, top, right, bottom.
TEXT_BOXES = """
return [...document.querySelectorAll("#bars svg, #bars-2 svg, #zoom-bars svg")].map((svg) =>
  svg.closest("[hidden]") ? [] : [...svg.querySelectorAll("text")]
    .filter((t) => t.getAttribute("visibility") !== "hidden" && t.textContent !== "")
    .map((t) => { const r = t.getBoundingClientRect();
      return [t.getAttribute("class"), t.textContent, r.left, r.top, r.right, r.bottom]; }));
"""

# The lines an element's words fall on: for each line (by the top of its
# words' boxes), the words on it.
LINES_OF = """
const lines = new Map();
const walker = document.createTreeWalker(arguments[0], NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  for (const m of node.textContent.matchAll(/\\S+/g)) {
    const range = document.createRange();
    range.setStart(node, m.index);
    range.setEnd(node, m.index + m[0].length);
    const box = range.getClientRects()[0];
    if (!box) continue;
    const top = Math.round(box.top + box.height / 2);
    const line = [...lines.keys()].find((t) => Math.abs(t - top) < box.height / 2);
    if (line === undefined) lines.set(top, [m[0]]); else lines.get(line).push(m[0]);
  }
}
return [...lines.entries()].sort((a, b) => a[0] - b[0]).map((entry) => entry[1]);
"""


class LessonTest(PageCase):
    width, height = 1280, 900
    wait = 20

    @classmethod
    def setUpClass(cls):
        cls.start(settings, "lesson-test-")
        folder = cls.folder.name
        cls.pages = {
            "worked example": Page(folder, "worked", ["--"] + WORKED_EXAMPLE),
            "smallest first, equal and negative values": Page(
                folder, "smallest", ["--order", "smallest-first", "--", "3", "3", "1", "-2", "5", "3"]),
            "one value": Page(folder, "one", ["4"]),
            "two values": Page(folder, "two", ["1", "2"]),
            "20 generated": Page(folder, "twenty", ["--size", "20", "--seed", "5"]),
            "versus reversed": Page(folder, "versus", ["--versus", "reversed", "5", "3", "9", "1", "7"]),
            "versus, smallest first": Page(folder, "versus-smallest",
                                           ["--order", "smallest-first", "--versus", "reversed",
                                            "--", "4", "-1", "4", "8"]),
        }

    # ---- helpers ----
    def open(self, page, step=0, driver=None):
        """Loads the page afresh at #step=K, once its input panel (where it
        has one) has started and played what the address names: until then
        the panel may take the address in again."""
        driver = driver or self.driver
        driver.get("about:blank")
        driver.get(f"file://{page.path}#step={step}")
        self.assertEqual("true", driver.execute_script("return document.documentElement.dataset.ready"))
        WebDriverWait(driver, self.wait, poll_frequency=0.02).until(lambda d: d.execute_script(
            "return document.getElementById('input-panel') === null || document.documentElement.dataset.panel"),
            "the panel to start")

    def step(self):
        return int(self.driver.find_element(By.ID, "scrubber").get_attribute("value"))

    def at(self, step):
        """Moves to step `step` through the address, and waits until the page is there."""
        self.driver.execute_script("location.hash = arguments[0]", f"step={step}")
        self.until(lambda d: self.step() == step, f"step {step}")

    def text(self, id):
        return self.driver.execute_script("return document.getElementById(arguments[0]).textContent", id)

    def shoot(self, name):
        if settings.screenshots:
            self.driver.save_screenshot(os.path.join(settings.screenshots, name + ".png"))

    # ---- the tests ----
    def test_the_sentence_under_the_code_says_what_the_compare_gave(self):
        for name, page in self.pages.items():
            with self.subTest(input=name):
                self.open(page)
                for step in range(page.T + 1):
                    self.at(step)
                    said = [run.sentence(step) for run in page.runs]
                    if len(page.runs) == 1:
                        wanted = said[0] + "." if said[0] else ""
                    else:
                        wanted = " ".join(f"Run {k + 1}: {text}." for k, text in enumerate(said) if text)
                    self.assertEqual(wanted, self.text("compare-meaning"), f"step {step}")

    def test_the_pass_keys_reach_every_pass_of_both_runs(self):
        for name in ("versus reversed", "versus, smallest first", "worked example"):
            page = self.pages[name]
            with self.subTest(input=name):
                starts = sorted(set(k for run in page.runs for k in run.headings))
                self.open(page)
                self.driver.execute_script("document.activeElement.blur()")
                reached = [0]
                while reached[-1] < page.T:
                    self.press(Keys.PAGE_DOWN)
                    self.until(lambda d: self.step() > reached[-1], f"PageDown from {reached[-1]}")
                    reached.append(self.step())
                    self.expect_where(page, reached[-1])
                self.assertEqual([0] + starts + ([page.T] if page.T not in starts else []), reached)
                for run in page.runs:
                    # Each run's every heading shown in its narration.
                    self.assertEqual([], [k for k in run.headings if k not in reached])
                back = [page.T]
                while back[-1] > 0:
                    self.press(Keys.PAGE_UP)
                    self.until(lambda d: self.step() < back[-1], f"PageUp from {back[-1]}")
                    back.append(self.step())
                    self.expect_where(page, back[-1])
                self.assertEqual(list(reversed(reached[:-1])), back[1:])

    def expect_where(self, page, step):
        where = self.text("runs-where")
        if len(page.runs) == 1:
            self.assertEqual("", where)
            return
        first, second = (run.pass_at(step) for run in page.runs)
        self.assertEqual("" if first == second else f"Run 1 is {first}, run 2 {second}.", where, f"step {step}")
        for k, run in enumerate(page.runs):
            if step in run.headings:
                self.assertEqual(run.steps[step][0], self.text("narration" + ("-2" if k else "")))

    def test_both_runs_list_their_passes_and_add_up_the_worst_case(self):
        read = """
const part = (suffix) => {
  const box = document.getElementById(suffix ? "pass-run-2" : "pass-run-1");
  return {
    shown: box.checkVisibility(),
    heading: document.getElementById("pass-run-heading" + suffix).checkVisibility()
      ? document.getElementById("pass-run-heading" + suffix).textContent : null,
    rows: [...document.querySelectorAll("#passes" + suffix + " tbody tr:not(.spacer)")].map(
      (row) => [...row.cells].map((cell) => Number(cell.textContent.replace(/[^-\\d]/g, "")))),
    sum: document.getElementById("pass-sum" + suffix).textContent,
    listing: document.getElementById("listing" + suffix).textContent,
    listingShown: document.getElementById("listing" + suffix).checkVisibility(),
  };
};
return [part(""), part("-2")];
"""
        for name, page in self.pages.items():
            with self.subTest(input=name):
                self.open(page)
                two = len(page.runs) > 1
                for step in (0, page.T):
                    self.at(step)
                    parts = self.driver.execute_script(read)
                    self.assertEqual(two, parts[1]["shown"])
                    self.assertEqual(two, parts[1]["listingShown"])
                    for k, run in enumerate(page.runs):
                        shown = parts[k]
                        self.assertEqual(f"Run {k + 1}: {page.labels[k]}" if two else None, shown["heading"])
                        self.assertEqual(run.rows, shown["rows"])
                        at = min(step, run.T)
                        self.assertEqual(run.sorted if at == run.T and run.T > 0 else
                                         "".join(f"{v}, " for v in run.values), shown["listing"])
                        self.assertEqual(self.worst_case(run, True), shown["sum"])
        # While predicting, the run's own compares wait until every pass is played.
        page = self.pages["worked example"]
        self.open(page, 3)
        self.driver.find_element(By.ID, "predict").click()
        self.until(lambda d: self.text("pass-sum") == self.worst_case(page.runs[0], False), "the sum, alone")

    def worst_case(self, run, whole):
        """The line under a run's table, from its results block and its passes."""
        n = len(run.values)
        most = int(run.results["N(N-1)/2"])
        self.assertEqual(run.results["Most compares for N values"], str(most))
        if n == 1:
            return "One value: no pass, so no compare."
        worst = "ascending" if run.order == "largest-first" else "descending"
        line = (f"At most, pass i makes i compares (the worst case, {worst} values): "
                f"{sum_line(range(1, n))} = {n} \u00d7 {n - 1} / 2 = {most}, n(n\u00a0{MINUS}\u00a01)/2.")
        if whole:
            line += (f" This run: {sum_line(row[3] for row in run.rows)} = "
                     f"{run.results['Number of compares']} compares of those\u00a0{most}.")
        return line

    def test_the_fewest_and_most_name_the_best_and_worst_case(self):
        for name, page in self.pages.items():
            with self.subTest(input=name):
                self.open(page)
                for k, run in enumerate(page.runs):
                    best, worst = ("descending", "ascending") if run.order == "largest-first" else (
                        "ascending", "descending")
                    n = len(run.values)
                    self.assertEqual(
                        f"(any {n} value{'s' if n > 1 else ''}: "
                        f"fewest {run.results['Fewest compares for N values']} (best case, {best}), "
                        f"most {run.results['Most compares for N values']} (worst case, {worst}))",
                        self.text("compare-scale" + ("-2" if k else "")))

    def marks_in(self, driver, page, step):
        """The texts of the bars at step `step`, checked apart, and the marks'
        boxes by name."""
        driver.execute_script("location.hash = arguments[0]", f"step={step}")
        WebDriverWait(driver, self.wait, poll_frequency=0.02).until(
            lambda d: int(d.find_element(By.ID, "scrubber").get_attribute("value")) == step, f"step {step}")
        marks = {}
        for texts in driver.execute_script(TEXT_BOXES):
            for k, a in enumerate(texts):
                for b in texts[k + 1:]:
                    apart = a[4] <= b[2] or b[4] <= a[2] or a[5] <= b[3] or b[5] <= a[3]
                    self.assertTrue(apart, (step, a, b))
            if not marks:
                marks = {text: box for kind, text, *box in texts if kind == "marker"}
        return marks

    def test_the_marks_keep_apart_in_either_font_and_i_sits_with_them(self):
        heights = {}
        for family, package in FONTS:
            with self.subTest(font=family):
                found = subprocess.run(["fc-list", f":family={family}", "family"], capture_output=True,
                                       text=True).stdout if shutil.which("fc-list") else ""
                if not found.strip():
                    self.skipTest(f"{family} is not installed: apt-get install {package}")
                conf = os.path.join(self.folder.name, family.replace(" ", "-") + ".conf")
                with open(conf, "w", encoding="utf-8") as out:
                    out.write(FONT_CONFIG.format(family=family))
                env = dict(os.environ, FONTCONFIG_FILE=conf)
                with Browser(settings.chromium, settings.chromedriver, width=1280, height=900,
                             env=env) as driver:
                    heights[family] = self.marks_in_a_font(driver)
        if len(heights) == 2:
            # Each browser drew its own font: their marks' boxes differ in height.
            dejavu, noto = heights.values()
            self.assertGreater(abs(dejavu - noto), 0.05, heights)

    def marks_in_a_font(self, driver):
        """Every step of the worked example and two of 64 values (one a
        heading, where i, j and key name one bar), at 1280, 1024 and 375 wide
        and presenting: no two texts of the bars touch; in the worked example,
        whose bars leave room, i stands in key's row wherever it names another
        bar. The marks' box height over their font size, to tell the fonts
        apart by."""
        generated = Page(self.folder.name, "sixty-four", ["--size", "64", "--seed", "2"])
        ratio = None
        for width, present in ((1280, False), (1024, False), (375, False), (1280, True)):
            emulate_window(driver, width, 720, 500)
            for page, steps in ((self.pages["worked example"], None), (generated, [400, 409])):
                self.open(page, 0, driver)
                if present:
                    driver.execute_script("window.stepPage.setPresent(true)")
                run = page.runs[0]
                for step in steps or range(1, run.T + 1):
                    marks = self.marks_in(driver, page, step)
                    if "i" not in marks or "key" not in marks:
                        continue
                    key, i = marks["key"], marks["i"]
                    apart = abs((i[0] + i[2]) / 2 - (key[0] + key[2]) / 2) > 1
                    if steps is None and apart:
                        self.assertAlmostEqual(key[1], i[1], delta=0.5, msg=(width, present, step, marks))
                    if ratio is None:
                        size = float(driver.execute_script(
                            "return document.querySelector('#bars text.marker').getAttribute('font-size')"))
                        ratio = (key[3] - key[1]) / size
        return ratio

    def test_no_line_breaks_badly_on_a_projector_or_a_phone(self):
        page = self.pages["versus, smallest first"]
        for width, height in ((1024, 768), (375, 667), (1280, 720)):
            emulate_window(self.driver, width, height, 500)
            for chosen, step in ((self.pages["worked example"], 5), (page, 3)):
                with self.subTest(width=width, page=os.path.basename(chosen.path)):
                    self.open(chosen, step)
                    elements = self.driver.find_elements(
                        By.CSS_SELECTOR, "#pseudocode li, #variables, #variables-2, #compare-meaning, "
                        ".pass-sum, #runs-where, .slider")
                    for element in elements:
                        if not element.is_displayed():
                            continue
                        lines = self.driver.execute_script(LINES_OF, element)
                        lone = [line for line in lines if len(line) == 1] if len(lines) > 1 else []
                        self.assertEqual([], lone, (element.get_attribute("id") or element.text, lines))
                    speed = self.driver.find_element(By.ID, "speed-text")
                    self.assertEqual(1, len(self.driver.execute_script(LINES_OF, speed)), speed.text)
                    self.expect_labels_with_their_fields()
                    self.shoot(f"{os.path.basename(chosen.path)[:-5]}-{width}x{height}")
        # A small phone with its text enlarged: 213 px for the panel.
        emulate_window(self.driver, 320, 568, 500, 1.5)
        self.open(self.pages["worked example"])
        self.expect_labels_with_their_fields()
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def expect_labels_with_their_fields(self):
        """Each label of the panel and the experiment on the line of its
        field, once the panel has filled its choices."""
        panel = self.driver.find_elements(By.ID, "input-details")
        if not panel:
            return
        self.until(lambda d: d.execute_script("return document.documentElement.dataset.panel"), "the panel")
        self.driver.execute_script("arguments[0].open = true; document.getElementById('experiment-details')"
                                   ".open = true;", panel[0])
        for field_id in ("size-field", "shape-field", "seed-field", "order-field", "beside-field",
                         "sweep-shape", "sweep-seed"):
            field = self.driver.find_element(By.ID, field_id)
            label = self.driver.find_element(By.CSS_SELECTOR, f"label[for={field_id}]")
            a, b = label.rect, field.rect
            self.assertTrue(label.is_displayed() and field.is_displayed(), field_id)
            self.assertLess(abs((a["y"] + a["height"] / 2) - (b["y"] + b["height"] / 2)),
                            a["height"] / 2, (label.text, a, b))

    def test_after_home_no_old_question_or_verdict_stays(self):
        page = self.pages["worked example"]
        run = page.runs[0]
        for answered in (True, False):
            with self.subTest(answered=answered):
                self.open(page)
                self.driver.find_element(By.ID, "predict").click()
                self.driver.execute_script("document.activeElement.blur()")
                # Pass 1 answered, then pass 2's question; answered or open.
                for p in (1, 2):
                    self.press(Keys.PAGE_DOWN)
                    self.until(lambda d: d.find_element(By.ID, "question").text.startswith(f"Pass {p} holds"),
                               f"pass {p}'s question")
                    self.assertEqual(run.headings[p - 1], self.step())
                    if p == 2 and not answered:
                        break
                    self.driver.find_element(By.CSS_SELECTOR, "#choices button").click()
                    self.until(lambda d: d.find_element(By.ID, "verdict").text, "the verdict")
                    self.until(lambda d: d.find_element(By.ID, "play").text.startswith("Play"),
                               "the pass to play out")
                    self.driver.execute_script("document.activeElement.blur()")
                self.press(Keys.HOME)
                self.until(lambda d: self.step() == 0, "step 0")
                self.assertEqual("", self.driver.find_element(By.ID, "verdict").text)
                self.assertEqual("", self.driver.find_element(By.ID, "quiz-box").text.replace(
                    self.driver.find_element(By.ID, "score").text, "").strip())


def main():
    global settings
    settings, rest = browser_test_settings(__doc__, "a folder for the pictures taken")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
