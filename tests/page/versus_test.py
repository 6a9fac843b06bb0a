#!/usr/bin/python3
"""The step-through page's two runs side by side, in headless Chromium:
links of every --versus kind in both orders, read at a spread of steps and
checked against the built program's own --steps --versus for the same
input (each run's narration, counts, variables, bars and marks, the code's
markers, the table of both and its sentence); the panel's Order and Beside
it; a bad versus; links made before there were two runs; the page --html
--versus writes, with and without the module; the layout at a projector's
and a phone's size; no console noise and axe-core clean.

    /usr/bin/python3 versus_test.py --explore PATH --axe axe.min.js \\
        --cmake PATH --embed embed.cmake --page-html page.html --scripts A|B
        --styles C|D [--chromium PATH] [--chromedriver PATH] [--screenshots FOLDER]
"""

import os
import re
import shlex
import subprocess
import sys
import unittest
from urllib.parse import parse_qsl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import (PageCase, axe_violations, browser_test_settings,  # noqa: E402
                     emulate_window, page_without_module, refusal)
from page_test import (CODE_LINES, HEADING, INDEX_NOTE, NO_VALUE, READ_PICTURE,  # noqa: E402
                       code_marks, replay, told_run, where_after)

from selenium.webdriver.common.by import By  # noqa: E402

settings = None  # the command line, read in main()

WORKED_EXAMPLE = [7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8]


class Told:
    """One run as the program's --steps told it: its values, steps ((words,
    compares, swaps) each, step 0 the opening) and order, which its line of
    inversions names; for up to 64 values, the code's variables after each
    step and where the held value stands, from the pseudocode run here."""

    def __init__(self, lines):
        inversions = [line for line in lines if line.startswith("Inversions (pairs")][0]
        self.order = "smallest-first" if "a[i] > a[j]" in inversions else "largest-first"
        self.values, self.opening, self.steps = told_run(lines)
        self.T = len(self.steps) - 1
        self.headings = [k for k, (words, _, _) in enumerate(self.steps) if words and HEADING.match(words)]
        self.variables = None
        if len(self.values) <= 64:
            self.variables = replay(self.values, self.order)
            assert len(self.variables) == len(self.steps)
            self.where = where_after(self.steps)


class Versus:
    """insertion-sort-explore --steps [--versus KIND] for the input a link
    names: each run as told, and the table of both and its sentence."""

    def __init__(self, args):
        run = subprocess.run([settings.explore, "--steps"] + args, capture_output=True, text=True)
        assert run.returncode == 0, (args, run.stderr)
        first, _, beside = run.stdout.partition("\nBeside it: ")
        self.runs = [Told(first.split("\n"))]
        self.table = None
        if beside:
            lines = beside.split("\n")
            self.runs.append(Told(lines))
            table = lines[lines.index("Both runs:") + 1:]
            self.labels = [label.strip() for label in table[0].split("  ") if label.strip()]
            self.table = {}
            for line in table[1:]:
                row = re.match(r"^(.*?) {2,}(-?\d+) +(-?\d+)$", line)
                if row:
                    self.table[row.group(1)] = [int(row.group(2)), int(row.group(3))]
            self.sentence = [line for line in lines if line][-1]
        self.T = max(run.T for run in self.runs)


def program_args(fragment):
    """The program's arguments for the input, order and run beside a link names."""
    keys = dict(parse_qsl(fragment, keep_blank_values=True))
    args = []
    if "size" in keys:
        args += ["--size", keys["size"], "--shape", keys.get("shape", "random")]
    if "order" in keys:
        args += ["--order", keys["order"]]
    if "versus" in keys:
        args += ["--versus", keys["versus"]]
    if "seed" in keys:
        args += ["--seed", keys["seed"]]
    if "values" in keys:
        args += ["--"] + keys["values"].split(",")
    return args


# Each run's parts, the code's markers and the table of both, read off the
# page as a reader sees them.
READ_VIEW = READ_PICTURE + """
const text = (id) => { const e = document.getElementById(id); return e === null ? null : e.textContent; };
const run = (suffix) => ({
  position: text("position" + suffix), narration: text("narration" + suffix),
  variables: text("variables" + suffix), compares: text("compares" + suffix), swaps: text("swaps" + suffix),
  heading: text("run-heading" + suffix), bars: picture(document.querySelector("#bars" + suffix + " svg")),
  shown: document.getElementById("run" + (suffix || "-1")).checkVisibility(),
});
const both = document.getElementById("both");
return {
  runs: [run(""), run("-2")], hash: location.hash, scrubber: document.getElementById("scrubber").value,
  max: document.getElementById("scrubber").max,
  code: [...document.querySelectorAll("#pseudocode li")].map((li) => [li.textContent.trim(),
    getComputedStyle(li, "::before").content]),
  both: both.checkVisibility() ? [...both.querySelectorAll("tr")].map(
    (row) => [...row.cells].map((cell) => cell.textContent)) : null,
  sentence: text("sentence"),
  beside: text("beside-message"),
};
"""


class VersusTest(PageCase):
    width, height = 1280, 900
    wait = 20

    @classmethod
    def setUpClass(cls):
        cls.start(settings, "versus-test-")
        cls.page = os.path.join(cls.folder.name, "worked.html")
        cls.versus_page = os.path.join(cls.folder.name, "versus.html")
        for page, args in ((cls.page, []), (cls.versus_page, ["--versus", "reversed"])):
            subprocess.run([settings.explore, "--no-trace", "--html", page] + args + ["--"] +
                           [str(v) for v in WORKED_EXAMPLE], check=True, capture_output=True)

    # ---- helpers ----
    def open(self, fragment, page=None, panel=True):
        """A page loaded afresh at #fragment, once its panel has started
        (and has played what the address names)."""
        self.driver.get("about:blank")
        self.driver.get("file://" + (page or self.page) + "#" + fragment)
        self.until(lambda d: d.execute_script("return document.documentElement.dataset.ready"),
                   "the page to be ready")
        if panel:
            self.until(lambda d: d.execute_script("return document.documentElement.dataset.panel"),
                       "the panel to start")
            self.assertEqual("ready", self.driver.execute_script(
                "return document.documentElement.dataset.panel"))

    def at(self, step):
        """Moves to step `step` through the address, and waits until the page is there."""
        given = self.driver.execute_script("return location.hash").lstrip("#").split("&")
        kept = [piece for piece in given if piece and not piece.startswith("step=")]
        self.driver.execute_script("location.hash = arguments[0]", "&".join(kept + [f"step={step}"]))
        self.until(lambda d: d.execute_script(
            "return document.getElementById('scrubber').value") == str(step) and
            d.execute_script("return location.hash").endswith(f"step={step}"), f"step {step}")
        return self.driver.execute_script(READ_VIEW)

    def view(self):
        return self.driver.execute_script(READ_VIEW)

    def expect_run(self, told, shown, step, two):
        """What run `told` shows at the view's step `step`: its step min(step, T)."""
        k = min(step, told.T)
        words, compares, swaps = told.steps[k]
        spoken = told.order.replace("-", " ")
        finished = two and step >= told.T
        self.assertEqual(f"sorted after {told.T} steps" if finished else f"step {step} of {told.T}",
                         shown["position"])
        if k == 0:
            if len(told.values) == 1:
                self.assertEqual(told.opening, shown["narration"])
            else:
                self.assertTrue(shown["narration"].startswith(
                    f"{len(told.values)} values to sort, {spoken}, in "), shown["narration"])
        else:
            ending = f". The array is sorted, {spoken}." if k == told.T else ""
            self.assertEqual(words + ending, shown["narration"])
        self.assertEqual(f"Number of compares = {compares}", shown["compares"])
        self.assertEqual(f"Number of swaps = {swaps}", shown["swaps"])
        if told.variables is None:
            return
        variables = told.variables[k]
        self.assertEqual((f"i = {NO_VALUE}, j = {NO_VALUE}, key = {NO_VALUE}" if variables is None
                          else "i = {}, j = {}, key = {}".format(*variables[:3])) + INDEX_NOTE,
                         shown["variables"])
        bars = shown["bars"]
        self.assertEqual(told.where[k].roles(len(told.values), k == told.T), bars["roles"])
        self.assertEqual(code_marks(variables), {mark: at for mark, at, _ in bars["marks"]})

    def expect_view(self, told, shown, step):
        """The page at view step `step` shows each run as the program told it,
        the code marks each run's lines with its number, and the table of
        both and its sentence are the program's."""
        two = told.table is not None
        self.assertEqual(str(told.T), shown["max"])
        for run, seen in zip(told.runs, shown["runs"]):
            with self.subTest(run=told.runs.index(run) + 1, step=step):
                self.expect_run(run, seen, step, two)
        self.assertEqual(two, shown["runs"][1]["shown"])
        if not two:
            self.assertIsNone(shown["both"])
            return
        # The code: each run's number beside the lines its step runs.
        marked = [set() for _ in shown["code"]]
        for number, run in enumerate(told.runs, 1):
            words = run.steps[min(step, run.T)][0]
            if words is None:
                continue
            for line in [lines for key, lines in CODE_LINES if key in words][0]:
                # The compare line says what each run's compare asks.
                same = (lambda text: text.startswith("while")) if line.startswith("while") else (
                    lambda text: text == line)
                marked[[same(text) for text, _ in shown["code"]].index(True)].add(number)
        self.assertEqual([" ".join(map(str, sorted(runs))) for runs in marked],
                         [content.strip('"').replace("none", "") for _, content in shown["code"]])
        # The table: the counts so far, and the program's other figures.
        self.assertEqual(["", *told.labels], shown["both"][0])
        rows = {row[0]: [int(cell) for cell in row[1:]] for row in shown["both"][1:]}
        counts = [run.steps[min(step, run.T)][1:] for run in told.runs]
        expected = dict(told.table)
        expected["Number of compares"] = [c for c, _ in counts]
        expected["Number of swaps"] = [s for _, s in counts]
        self.assertEqual(expected, rows)
        self.assertEqual(told.sentence if step >= told.T else "", shown["sentence"])
        for number, label in enumerate(told.labels, 1):
            self.assertEqual(f"Run {number}: {label}", shown["runs"][number - 1]["heading"])

    def spread(self, told):
        """Steps that try each run at its start, in its middle, at its end and past it."""
        steps = {0, 1, told.T}
        for run in told.runs:
            steps |= {run.T // 2, max(run.T - 1, 0), run.T, run.T + 1}
        return sorted(step for step in steps if step <= told.T)

    # ---- the tests ----
    def test_each_kind_in_either_order_plays_the_programs_two_runs(self):
        # Keyed in the order the page writes them.
        links = [f"values=5,3,9,1,7{seed}{order}&versus={kind}"
                 for order in ("", "&order=smallest-first")
                 for kind, seed in (("in-order", ""), ("reversed", ""), ("shuffled", "&seed=7"),
                                    ("equal", ""), ("other-order", ""), ("4,8,1,8", ""))]
        links += [
            # More values, a run beside them that is longer, and one shorter.
            "values=" + ",".join(map(str, WORKED_EXAMPLE)) + "&versus=reversed",
            "values=5,3,9&versus=9,8,7,6,5,4,3",
            "values=9,-8,7,6,5,4,3&order=smallest-first&versus=2,1",
            # Generated values, shuffled beside by their own seed.
            "size=12&shape=few&seed=3&order=smallest-first&versus=shuffled",
            # One value beside another.
            "values=5&versus=reversed",
        ]
        for link in links:
            told = Versus(program_args(link))
            with self.subTest(link=link):
                self.open(link + "&step=0")
                for step in self.spread(told):
                    self.expect_view(told, self.at(step), step)
                # The address keeps the view.
                self.assertEqual(f"#{link}&step={told.T}", self.driver.execute_script("return location.hash"))

    def test_the_page_of_html_versus_opens_in_this_view(self):
        told = Versus(["--versus", "reversed", "--"] + [str(v) for v in WORKED_EXAMPLE])
        without = page_without_module(settings, self.folder.name, self.versus_page)
        for page, panel in ((self.versus_page, True), (without, False)):
            with self.subTest(page=os.path.basename(page)):
                self.open("step=0", page, panel)
                for step in self.spread(told):
                    self.expect_view(told, self.at(step), step)
                for scheme in ("light", "dark"):
                    self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                        "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                    self.assertEqual([], axe_violations(self.driver, self.axe))
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_old_links_play_one_run(self):
        worked = ["--"] + [str(v) for v in WORKED_EXAMPLE]
        links = [("step=5", 5, worked), ("values=5,3,9,1&step=2", 2, None),
                 ("size=12&shape=few&seed=3&step=4", 4, None),
                 ("values=5,3,9,1&order=smallest-first&step=3", 3, None)]
        for link, step, args in links:
            with self.subTest(link=link):
                self.open(link)
                told = Versus(args or program_args(link))
                shown = self.view()
                self.expect_view(told, shown, step)
                self.assertEqual("#" + link, shown["hash"])
                self.assertFalse(self.driver.find_element(By.ID, "run-heading").is_displayed())

    def test_a_bad_versus_is_said_and_the_first_run_plays(self):
        def refused(args):
            status, line = refusal(settings.explore, args)
            self.assertEqual(2, status)
            return line

        values = ["5", "3", "9", "1", "7"]
        cases = [
            ("foo", refused(["--versus", "foo"] + values).replace("(--versus)", "(Beside it)")),
            ("Reversed", refused(["--versus", "Reversed"] + values).replace("(--versus)", "(Beside it)")),
            # Values beside are read as the values are, in their words.
            ("4,x", refused(["--versus", "4,x"] + values).split(": ", 1)[1]),
            ("4,99999999999", refused(["--versus", "4,99999999999"] + values).split(": ", 1)[1]),
            ("shuffled&seed=x", refused(["--versus", "shuffled", "--seed", "x"] + values)
             .replace("(--seed)", "(Seed)")),
        ]
        # The address keeps a refused run beside as it was given, to be mended.
        kept = {"shuffled&seed=x": "seed=x&versus=shuffled&"}
        told = Versus(["--"] + values)
        for versus, message in cases:
            with self.subTest(versus=versus):
                self.open("values=5,3,9,1,7&versus=" + versus + "&step=4")
                shown = self.view()
                self.assertEqual(message, shown["beside"])
                self.expect_view(told, shown, 4)
                self.assertEqual("#values=5,3,9,1,7&" + kept.get(versus, "versus=" + versus + "&") +
                                 "step=4", shown["hash"])
                self.assertEqual([], axe_violations(self.driver, self.axe))

    def test_the_panel_chooses_the_order_and_the_run_beside(self):
        """Chosen in the panel, each plays at once, the address and the
        command line name it, and the command line, run, tells what the
        page shows."""
        self.open("values=5,3,9,1,7&step=0")
        self.driver.find_element(By.CSS_SELECTOR, "#input-details summary").click()

        def choose(field, value):
            self.driver.execute_script(
                "const f = document.getElementById(arguments[0]); f.value = arguments[1];"
                "f.dispatchEvent(new Event('change'));", field, value)

        def expect(fragment):
            self.until(lambda d: d.execute_script("return location.hash") == "#" + fragment + "&step=0",
                       fragment)
            command = shlex.split(self.driver.find_element(By.ID, "command-line").get_attribute("value"))
            told = Versus(command[1:])
            for step in (0, told.runs[0].T, told.T):
                self.expect_view(told, self.at(step), step)

        choose("order-field", "smallest-first")
        expect("values=5,3,9,1,7&order=smallest-first")
        choose("beside-field", "reversed")
        expect("values=5,3,9,1,7&order=smallest-first&versus=reversed")
        choose("beside-field", "other-order")
        expect("values=5,3,9,1,7&order=smallest-first&versus=other-order")
        self.assertEqual("largest first", self.driver.find_element(
            By.CSS_SELECTOR, "#beside-field option[value=other-order]").text)
        choose("beside-field", "values")
        field = self.driver.find_element(By.ID, "other-values-field")
        self.assertTrue(field.is_displayed())
        field.send_keys("4 8 x")
        self.driver.find_element(By.ID, "beside-button").click()
        self.until(lambda d: d.find_element(By.ID, "beside-message").text ==
                   "'x' (value 3) is not an integer", "the message")
        field.clear()
        field.send_keys("4 8 1")
        self.driver.find_element(By.ID, "beside-button").click()
        expect("values=5,3,9,1,7&order=smallest-first&versus=4,8,1")
        choose("beside-field", "")
        expect("values=5,3,9,1,7&order=smallest-first")
        self.assertFalse(self.driver.find_element(By.ID, "run-2").is_displayed())

    def test_the_pass_keys_go_to_the_nearest_start_of_a_pass_in_either_run(self):
        link = "values=5,3,9&versus=9,8,7,6,5,4,3"
        told = Versus(program_args(link))
        first, second = told.runs
        stops = sorted(set(first.headings + second.headings)) + [told.T]
        self.open(link + "&step=0")
        for name, order in (("next-pass", stops), ("previous-pass", [0] + stops[:-1])):
            for target in (order if name == "next-pass" else reversed(order)):
                self.driver.find_element(By.ID, name).click()
                self.until(lambda d: d.execute_script(
                    "return document.getElementById('scrubber').value") == str(target), f"{name} to {target}")
        # Predicting asks of the first run only.
        self.open(link + "&step=0")
        self.driver.find_element(By.ID, "predict").click()
        self.driver.find_element(By.ID, "forward").click()
        self.until(lambda d: d.find_element(By.ID, "question").text.startswith(
            f"Pass 1 holds {first.values[1]}."), "the question")

    def test_1000_values_beside_1000_play(self):
        link = "size=1000&seed=3&versus=shuffled"
        told = Versus(program_args(link))
        self.open(link + "&step=0")
        self.driver.execute_script("const s = document.getElementById('speed');"
                                   "s.value = s.max; s.dispatchEvent(new Event('input'));")
        play = self.driver.find_element(By.ID, "play")
        play.click()
        self.until(lambda d: int(d.execute_script("return document.getElementById('scrubber').value")) > 100,
                   "play past step 100")
        play.click()
        self.until(lambda d: play.text.startswith("Play"), "play to stop")
        step = int(self.driver.execute_script("return document.getElementById('scrubber').value"))
        self.until(lambda d: d.execute_script("return location.hash").endswith(f"&step={step}"),
                   "the address at the stop")
        self.expect_view(told, self.view(), step)
        for step in (told.runs[0].T, told.T):
            self.expect_view(told, self.at(step), step)

    def test_the_view_fits_a_room_and_a_phone(self):
        inside = """
const inside = (e) => { const r = e.getBoundingClientRect();
  return r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight; };
return [...document.querySelectorAll(arguments[0])].filter((e) => e.checkVisibility() && !inside(e))
  .map((e) => e.id || e.tagName + ' ' + e.textContent.slice(0, 30));
"""
        parts = ("#run-1 .narration, #run-2 .narration, #compares, #swaps, #compares-2, #swaps-2, "
                 "#bars svg, #bars-2 svg, #controls .buttons, #scrubber, #speed")
        mark = "{} svg text.marker[visibility=visible]"
        marks = ", ".join(mark.format(box) for box in ("#bars", "#bars-2", "#zoom-bars", "#zoom-bars-2"))
        pages = [("worked example", "values=" + ",".join(map(str, WORKED_EXAMPLE)) + "&versus=reversed&step=40"),
                 ("30 values", "size=30&seed=3&order=smallest-first&versus=other-order&step=150"),
                 ("1000 values", "size=1000&seed=3&versus=shuffled&step=250000")]
        for width, height in ((1280, 720), (1024, 768), (375, 667)):
            for name, link in pages:
                with self.subTest(size=f"{width}x{height}", input=name):
                    emulate_window(self.driver, width, height, 500)
                    self.open(link)
                    self.driver.execute_script("scrollTo(0, 0)")
                    self.assertEqual(*self.driver.execute_script(
                        "const page = document.documentElement; return [page.clientWidth, page.scrollWidth];"))
                    # Each run's held value and j marked, in its bars or its window.
                    for run in ("", "-2"):
                        self.assertLessEqual({"key", "j"}, set(self.driver.execute_script(
                            "return [...document.querySelectorAll(arguments[0])].map((t) => t.textContent)",
                            ", ".join(mark.format(box + run) for box in ("#bars", "#zoom-bars")))))
                    if width >= 1024:
                        self.assertEqual([], self.driver.execute_script(inside, parts + ", " + marks))
                    else:
                        # One above the other, the controls between them.
                        top = self.driver.execute_script(
                            "return ['run-1', 'controls', 'run-2'].map((id) => "
                            "document.getElementById(id === 'controls' ? 'play' : id).getBoundingClientRect())"
                            ".map((r) => [r.top, r.bottom]);")
                        self.assertLessEqual(top[0][1], top[1][0])
                        self.assertLessEqual(top[1][1], top[2][0])
                        self.assertEqual([], self.driver.execute_script(
                            inside, "#run-1 .narration, #bars svg, #compares, #swaps, #controls .buttons"))
                    self.assertEqual([], axe_violations(self.driver, self.axe))
                    if settings.screenshots and name == "worked example":
                        self.driver.save_screenshot(
                            os.path.join(settings.screenshots, f"versus-{width}x{height}.png"))


def main():
    global settings
    settings, rest = browser_test_settings(__doc__, "a folder for pictures of the two runs")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
