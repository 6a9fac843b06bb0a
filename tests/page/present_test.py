#!/usr/bin/python3
"""The step-through page's presentation view, in headless Chromium, as a
teacher uses it on a projector (1280x720 and 1024x768): two runs keep their
names, counts, the table of both and its sentence, against the program's
--steps --versus; one run's text and bars sized to the screen; Predict and
the class vote within reach, the vote taking no answer until its reveal; a
clicker's keys and the page's other keys; the address following the view.
No console noise and axe-core clean.

    /usr/bin/python3 present_test.py --explore PATH --axe axe.min.js \\
        [--chromium PATH] [--chromedriver PATH] [--screenshots FOLDER]
"""

import argparse
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import versus_test  # noqa: E402
from browser import PageCase, axe_violations, emulate_window  # noqa: E402
from page_test import HEADING, told_run  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

settings = None  # the command line, read in main()

WORKED_EXAMPLE = [7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8]
VERSUS = [5, 3, 9, 1, 7]
ROOMS = ((1280, 720), (1024, 768))

# The elements of `arguments[0]` drawn but not wholly on the screen.
NOT_IN_VIEW = """
const inside = (e) => { const r = e.getBoundingClientRect();
  return r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight; };
return [...document.querySelectorAll(arguments[0])].filter((e) => !e.checkVisibility() || !inside(e))
  .map((e) => e.id || e.tagName + ' ' + e.textContent.slice(0, 30));
"""
# The smallest font size, in CSS pixels, of the elements of each selector.
SIZES = """
return Object.fromEntries(Object.entries(arguments[0]).map(([name, selector]) => [name,
  Math.min(...[...document.querySelectorAll(selector)].filter((e) => e.checkVisibility())
    .map((e) => parseFloat(getComputedStyle(e).fontSize)))]));
"""
# The height on the screen from the top of the tallest bar to the foot of
# the bars, of the main picture of run `arguments[0]` ("" or "-2").
BARS_TALL = """
const paths = [...document.querySelectorAll("#bars" + arguments[0] + " svg path:not(.bracket)")]
  .filter((p) => p.getAttribute("d")).map((p) => p.getBoundingClientRect());
return Math.max(...paths.map((r) => r.bottom)) - Math.min(...paths.map((r) => r.top));
"""


def headings(steps):
    """The steps that are a pass's heading, pass 1's first."""
    return [k for k, (words, _, _) in enumerate(steps) if words and HEADING.match(words)]


def place(values, i):
    """Where pass i puts its value down, largest first, from 1: after every
    earlier value at least as large, since equal values are never passed."""
    return 1 + sum(1 for v in values[:i] if v >= values[i])


class PresentTest(PageCase):
    width, height = 1280, 900

    @classmethod
    def setUpClass(cls):
        cls.start(settings, "present-test-")
        cls.page = os.path.join(cls.folder.name, "worked.html")
        run = subprocess.run([settings.explore, "--steps", "--html", cls.page, "--"] +
                             [str(v) for v in WORKED_EXAMPLE], capture_output=True, text=True, check=True)
        cls.values, _, cls.steps = told_run(run.stdout.split("\n"))
        cls.versus_page = os.path.join(cls.folder.name, "versus.html")
        subprocess.run([settings.explore, "--no-trace", "--html", cls.versus_page, "--versus", "reversed", "--"] +
                       [str(v) for v in VERSUS], check=True, capture_output=True)
        cls.versus = versus_test.Versus(["--versus", "reversed", "--"] + [str(v) for v in VERSUS])

    # ---- helpers ----
    def room(self, width, height):
        """The screen of a projector: width x height CSS pixels, the page full screen."""
        emulate_window(self.driver, width, height, 500)

    def open(self, fragment, page=None):
        self.driver.get("about:blank")
        self.driver.get("file://" + (page or self.page) + "#" + fragment)
        self.until(lambda d: d.execute_script("return document.documentElement.dataset.ready"), "the page")
        if self.driver.execute_script("return document.getElementById('input-panel') !== null"):
            self.until(lambda d: d.execute_script("return document.documentElement.dataset.panel"), "the panel")

    def hash(self):
        return self.driver.execute_script("return location.hash")

    def keys_in_address(self):
        """The keys of the address, without their values."""
        return [piece.split("=")[0] for piece in self.hash().lstrip("#").split("&")]

    def presenting(self):
        return self.driver.execute_script("return document.documentElement.classList.contains('present')")

    def step(self):
        return int(self.driver.find_element(By.ID, "scrubber").get_attribute("value"))

    def not_in_view(self, selector):
        return self.driver.execute_script(NOT_IN_VIEW, selector)

    def sizes(self, selectors):
        return self.driver.execute_script(SIZES, selectors)

    def at_least(self, least, selectors):
        """The kinds of text of `selectors` smaller than `least` px, with their sizes."""
        return {name: size for name, size in self.sizes(selectors).items() if size is not None and not size >= least}

    # ---- the tests ----
    def test_two_runs_keep_their_names_counts_and_totals(self):
        told = self.versus
        ends = sorted(run.T for run in told.runs)
        labels = [f"Run 1: {told.labels[0]}", f"Run 2: {told.labels[1]}"]
        for width, height in ROOMS:
            for step in (ends[0] // 2, ends[0], (ends[0] + ends[1]) // 2, ends[1]):
                with self.subTest(size=f"{width}x{height}", step=step):
                    self.room(width, height)
                    self.open(f"present&step={step}", self.versus_page)
                    self.assertTrue(self.presenting())
                    shown = self.driver.execute_script(
                        "return ['run-heading', 'run-heading-2', 'compares', 'swaps', 'compares-2', 'swaps-2']"
                        ".map((id) => document.getElementById(id).textContent)")
                    counts = []
                    for run in told.runs:
                        _, compares, swaps = run.steps[min(step, run.T)]
                        counts += [f"Number of compares = {compares}", f"Number of swaps = {swaps}"]
                    self.assertEqual(labels + counts, shown)
                    parts = ("#run-heading, #run-heading-2, #compares, #swaps, #compares-2, #swaps-2, "
                             "#narration, #narration-2, #bars svg, #bars-2 svg, #controls .buttons, #scrubber")
                    if step >= ends[0]:
                        parts += ", #both-runs"
                        rows = self.driver.execute_script(
                            "return [...document.querySelectorAll('#both-runs tbody tr')]"
                            ".filter((row) => row.checkVisibility())"
                            ".map((row) => [row.cells[0].textContent, +row.cells[1].textContent,"
                            " +row.cells[2].textContent])")
                        self.assertEqual(["Number of elements (N)", "Number of compares", "Number of swaps",
                                          "Inversions"], [row[0] for row in rows])
                        for label, *figures in rows:
                            if step == ends[1] or label in ("Number of elements (N)", "Inversions"):
                                self.assertEqual(told.table[label], figures, label)
                    else:
                        self.assertEqual([], self.driver.execute_script(
                            "return [...document.querySelectorAll('#both, #sentence')]"
                            ".filter((e) => e.checkVisibility()).map((e) => e.id)"))
                    if step == ends[1]:
                        parts += ", #sentence"
                        self.assertEqual(told.sentence, self.driver.find_element(By.ID, "sentence").text)
                    self.assertEqual([], self.not_in_view(parts))
                    if width == 1280:
                        self.assertEqual({}, self.at_least(24, {
                            "headings": ".run-heading", "counts": "#compares, #swaps, #compares-2, #swaps-2",
                            "table": "#both-runs th, #both-runs td", "sentence": "#sentence"}))
                    if step == ends[1]:
                        self.assertEqual([], axe_violations(self.driver, self.axe))
                        if settings.screenshots:
                            self.driver.save_screenshot(os.path.join(
                                settings.screenshots, f"present-versus-{width}x{height}.png"))

    def test_one_run_fills_the_screen(self):
        heading = headings(self.steps)
        for width, height in ROOMS:
            for step, quiz in ((30, False), (heading[10], True)):
                with self.subTest(size=f"{width}x{height}", step=step):
                    self.room(width, height)
                    self.open(f"present&step={step}")
                    if quiz:
                        self.driver.find_element(By.ID, "predict").click()
                        self.until(lambda d: d.find_element(By.ID, "question").is_displayed(), "the question")
                    self.assertEqual({}, self.at_least(32 if width == 1280 else 28, {"narration": "#narration"}))
                    # (While a question is open it stands where the sentence under the code was.)
                    self.assertEqual({}, self.at_least(20, {
                        "code": "#pseudocode li", "step counter": "#position",
                        "quiz" if quiz else "sentence under the code": "#question" if quiz else "#compare-meaning"}))
                    if width == 1024:
                        self.assertGreaterEqual(self.driver.execute_script(BARS_TALL, ""), 0.4 * height)
                    # The view uses the screen's height: nothing much left under it.
                    self.assertLessEqual(height - self.driver.execute_script(
                        "return document.querySelector('main').getBoundingClientRect().bottom"), 0.05 * height)
                    self.assertEqual([], self.not_in_view(
                        "#position, #narration, #variables, #bars svg, #pseudocode, #predict-line, "
                        "#controls .buttons, #scrubber, #speed" + (", #question, #choices" if quiz else "")))

    def test_a_class_vote_asks_and_shows_the_answer_only_on_its_reveal(self):
        heading = headings(self.steps)
        for width, height in reversed(ROOMS):
            with self.subTest(size=f"{width}x{height}"):
                self.room(width, height)
                self.open(f"present&step={heading[5]}")
                # Predict within reach, as a click reaches it.
                self.driver.find_element(By.ID, "predict").click()
                self.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#choices button")) == 7, "the choices")
                # The vote: the question, large, without choices, and no answer anywhere.
                self.driver.find_element(By.ID, "vote").click()
                self.until(lambda d: "vote" in self.keys_in_address(), "&vote in the address")
                question = self.driver.find_element(By.ID, "question")
                self.until(lambda d: question.is_displayed() and question.text.startswith("Pass 6 holds 7."),
                           "the vote")
                self.assertEqual([], self.driver.find_elements(By.CSS_SELECTOR, "#choices button"))
                self.assertEqual({}, self.at_least(28 if width == 1280 else 22, {"question": "#question"}))
                self.assertEqual([], self.not_in_view(
                    "#question, #reveal, #bars svg, #narration, #controls .buttons, #scrubber"))
                self.assertEqual("", self.driver.find_element(By.ID, "verdict").text)
                self.assertFalse(self.driver.find_element(By.ID, "score").is_displayed())
                if settings.screenshots:
                    self.driver.save_screenshot(os.path.join(settings.screenshots,
                                                             f"present-vote-{width}x{height}.png"))
                self.assertEqual([], axe_violations(self.driver, self.axe))
        # A click on the bars gives no answer; every way forward is held.
        self.driver.find_element(By.CSS_SELECTOR, "#bars svg").click()
        self.driver.execute_script("document.activeElement.blur()")
        for key in (Keys.ARROW_RIGHT, Keys.PAGE_DOWN, Keys.END):
            self.press(key)
            self.assertEqual(heading[5], self.step())
        self.until(lambda d: d.find_element(By.ID, "verdict").text.startswith("Reveal the answer first"),
                   "the request to reveal")
        # The reveal key: the answer, then the pass plays out; no score.
        verdict = self.driver.find_element(By.ID, "verdict")
        self.press("r")
        answer = f"The answer: 7 goes down at position {place(self.values, 6)}."
        self.until(lambda d: verdict.text.startswith(answer), answer)
        self.until(lambda d: self.step() == heading[6] - 1, "the pass played out")
        self.assertFalse(self.driver.find_element(By.ID, "score").is_displayed())
        # The next question, revealed by its button.
        self.press(Keys.ARROW_RIGHT)
        self.until(lambda d: question.is_displayed() and question.text.startswith("Pass 7 holds 10."), "pass 7")
        self.assertEqual("", verdict.text)
        self.driver.find_element(By.ID, "reveal").click()
        answer = f"The answer: 10 goes down at position {place(self.values, 7)}."
        self.until(lambda d: verdict.text.startswith(answer), answer)
        self.assertFalse(self.driver.find_element(By.ID, "score").is_displayed())
        # Opened with &vote, the page asks so.
        self.open(f"vote&step={heading[2]}")
        self.until(lambda d: d.find_element(By.ID, "question").text.startswith("Pass 3 holds 3."), "the vote")
        self.assertTrue(self.driver.find_element(By.ID, "vote").is_selected())
        self.assertTrue(self.driver.find_element(By.ID, "reveal").is_displayed())

    def test_a_clickers_keys_and_the_others(self):
        heading = headings(self.steps)
        self.room(1280, 720)
        self.open("step=10")
        self.driver.execute_script("document.activeElement.blur()")
        self.assertEqual("Keys ?", self.driver.find_element(By.ID, "keys").text)
        # Out of the view, PageDown and PageUp go by pass.
        self.press(Keys.PAGE_DOWN)
        self.assertEqual(heading[4], self.step())
        self.press(Keys.PAGE_UP)
        self.assertEqual(heading[3], self.step())
        # p enters it; there they are one step, and with Shift by pass.
        self.press("p")
        self.assertTrue(self.presenting())
        for key, step in ((Keys.PAGE_DOWN, heading[3] + 1), (Keys.PAGE_DOWN, heading[3] + 2),
                          (Keys.PAGE_UP, heading[3] + 1)):
            self.press(key)
            self.assertEqual(step, self.step())
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.PAGE_DOWN).key_up(Keys.SHIFT).perform()
        self.until(lambda d: self.step() == heading[4], "the next pass")
        # b and . blank the screen; any key shows it again, and does nothing else.
        for key in ("b", "."):
            self.press(key)
            self.assertTrue(self.driver.find_element(By.ID, "blank").is_displayed())
            self.press(Keys.PAGE_DOWN)
            self.assertFalse(self.driver.find_element(By.ID, "blank").is_displayed())
            self.assertEqual(heading[4], self.step())
        # ? lists the keys; Escape puts the list away and stays presenting.
        self.press("?")
        key_list = self.driver.find_element(By.ID, "key-list")
        self.assertTrue(key_list.is_displayed())
        self.assertIn("PgDn", key_list.text)
        self.assertEqual([], axe_violations(self.driver, self.axe))
        if settings.screenshots:
            self.driver.save_screenshot(os.path.join(settings.screenshots, "present-keys-1280x720.png"))
        self.press(Keys.ESCAPE)
        self.until(lambda d: not key_list.is_displayed(), "the list put away")
        self.assertTrue(self.presenting())
        # Escape leaves the view, p enters and leaves it.
        self.press(Keys.ESCAPE)
        self.assertFalse(self.presenting())
        self.press("p")
        self.assertTrue(self.presenting())
        self.press("p")
        self.assertFalse(self.presenting())
        # While play waits at a question, the play button says so.
        play = self.driver.find_element(By.ID, "play")
        self.press(Keys.HOME)
        self.driver.find_element(By.ID, "predict").click()
        self.driver.execute_script("document.activeElement.blur()")
        self.press(" ")
        self.until(lambda d: play.text == "Waiting for an answer Space", "play waiting at pass 1's question")
        self.assertEqual(heading[0], self.step())
        self.driver.find_element(By.CSS_SELECTOR, "#choices button").click()
        self.until(lambda d: play.text in ("Pause Space", "Play Space"), "play on after the answer")

    def test_the_address_follows_the_view(self):
        self.room(1280, 720)
        self.open("step=3")
        present = self.driver.find_element(By.ID, "present")
        vote = self.driver.find_element(By.ID, "vote")
        for toggle, keys in ((present.click, ["present", "step"]), (present.click, ["step"]),
                             (lambda: self.press("p"), ["present", "step"]),
                             (lambda: self.press(Keys.ESCAPE), ["step"]),
                             (vote.click, ["vote", "step"]), (lambda: self.press("p"), ["present", "vote", "step"]),
                             (vote.click, ["present", "step"]), (present.click, ["step"])):
            self.driver.execute_script("document.activeElement.blur()")
            toggle()
            self.until(lambda d: self.keys_in_address() == keys, f"the address to have {keys}")
            self.assertEqual("present" in keys, self.presenting())
            self.assertEqual("vote" in keys, vote.is_selected())
        # A link given by hand, after toggles since the last: the view follows it
        # (back to step 2, since the vote holds every way forward at pass 2's question).
        for fragment, on in (("present&vote&step=2", True), ("step=4", False), ("present&step=4", True)):
            self.driver.execute_script("location.hash = arguments[0]", fragment)
            self.until(lambda d: self.presenting() == on and vote.is_selected() == ("vote" in fragment), fragment)
            self.assertEqual(fragment, self.hash().lstrip("#"))
        present.click()
        self.until(lambda d: self.keys_in_address() == ["step"], "present taken out")
        self.driver.execute_script("location.hash = 'present&step=4'")
        self.until(lambda d: self.presenting(), "present again from a link")


def main():
    global settings
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--explore", required=True)
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    parser.add_argument("--chromium")
    parser.add_argument("--chromedriver")
    parser.add_argument("--screenshots", help="a folder for pictures of the view")
    settings, rest = parser.parse_known_args()
    versus_test.settings = settings
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
