#!/usr/bin/python3
"""The step-through page's input panel in headless Chromium, used as a
teacher would: values typed, generated and arranged again, bad input, links
that name the values. What the page plays is checked against the program's
own --steps for the same values (run here), and generated values against the
program's listing for the same --size, --shape and --seed.

    /usr/bin/python3 input_panel_test.py --explore PATH --axe axe.min.js \\
        [--chromium PATH] [--chromedriver PATH] [--screenshots FOLDER]
"""

import argparse
import base64
import os
import subprocess
import sys
import tempfile
import unittest
from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402  (its Run, READ_PAGE and listing helpers)
from browser import Browser, axe_violations  # noqa: E402
from page_test import CODE_LINES, READ_PAGE, Run, after_pass, listing  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

settings = None  # the command line, read in main()

SHAPES = ["random", "descending", "ascending", "equal", "few"]
SEEDED = {"random", "few"}

# Every securitypolicyviolation, from before the page's own scripts run.
WATCH_POLICY = """
window.policyViolations = [];
document.addEventListener("securitypolicyviolation",
  (event) => window.policyViolations.push(event.violatedDirective + " " + event.blockedURI));
"""

READ_PANEL = """
const $ = (id) => document.getElementById(id);
return {
  values: $("values-field").value, valuesMessage: $("values-message").textContent,
  generateMessage: $("generate-message").textContent, command: $("command-line").value,
  invalid: [...document.querySelectorAll("#input-panel [aria-invalid=true]")].map((e) => e.id),
  live: [$("values-message").getAttribute("aria-live"),
         $("generate-message").getAttribute("aria-live")],
  violations: window.policyViolations,
};
"""


def program_listing(args):
    """The values insertion-sort-explore sorts for these arguments."""
    out = subprocess.run([settings.explore, "--no-trace"] + args, capture_output=True,
                         text=True, check=True).stdout.split("\n")
    return [int(v) for v in out[out.index("Our original list of numbers (unsorted):") + 1]
            .split(", ") if v]


def program_message(values_text):
    run = subprocess.run([settings.explore, "--"] + values_text.split(), capture_output=True,
                         text=True)
    assert run.returncode == 2, run.stderr
    return run.stderr.splitlines()[0].removeprefix("insertion-sort-explore: ")


class InputPanelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        page_test.settings = settings
        cls.folder = tempfile.TemporaryDirectory(prefix="input-panel-test-")
        cls.browser = Browser(settings.chromium, settings.chromedriver)
        cls.driver = cls.browser.driver
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": WATCH_POLICY})
        with open(settings.axe, encoding="utf-8") as axe:
            cls.axe = axe.read()
        # The page as --html writes it for the worked example: the panel plays
        # other values on it.
        cls.worked = Run(cls.folder.name, "worked",
                         ["--", "7", "3", "12", "3", "9", "1", "7", "10", "5", "12", "2", "8"])

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.folder.cleanup()

    def setUp(self):
        self.driver.get_log("browser")  # nothing from an earlier test

    def tearDown(self):
        noise = [entry for entry in self.driver.get_log("browser")
                 if entry["level"] in ("SEVERE", "WARNING")]
        self.assertEqual([], noise)
        self.assertEqual([], self.panel()["violations"])
        self.assertEqual([], self.shown()["resources"])

    # ---- helpers ----
    def open(self, address=""):
        """The worked example's page, loaded afresh at `address` (a fragment),
        once its panel's module has started."""
        self.driver.get("about:blank")
        self.driver.get("file://" + self.worked.page + address)
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return document.documentElement.dataset.panel"))
        self.assertEqual("ready", self.driver.execute_script(
            "return document.documentElement.dataset.panel"))
        details = self.driver.find_element(By.ID, "input-details")
        if details.get_attribute("open") is None:
            self.driver.find_element(By.CSS_SELECTOR, "#input-details summary").click()

    def element(self, id_):
        return self.driver.find_element(By.ID, id_)

    def fill(self, id_, text):
        field = self.element(id_)
        field.clear()
        field.send_keys(text)

    def type_values(self, text):
        self.fill("values-field", text)
        self.element("sort-button").click()

    def generate(self, size, shape, seed):
        self.fill("size-field", size)
        self.driver.execute_script(
            "const s = document.getElementById('shape-field'); s.value = arguments[0];"
            "s.dispatchEvent(new Event('change'));", shape)
        if shape in SEEDED:
            self.fill("seed-field", seed)
        self.element("generate-button").click()

    def shown(self):
        return self.driver.execute_script(READ_PAGE)

    def panel(self):
        return self.driver.execute_script(READ_PANEL)

    def expect_step(self, run, step, input_):
        """The page shows step `step` of `run`, as --steps told it, and the
        address names the input and the step."""
        shown = self.shown()
        words, compares, swaps, pass_, ends = run.steps[step]
        self.assertEqual(f"step {step} of {run.T}", shown["position"])
        self.assertEqual(f"Number of compares = {compares}", shown["compares"])
        self.assertEqual(f"Number of swaps = {swaps}", shown["swaps"])
        self.assertEqual(f"#{input_}step={step}", shown["hash"])
        if step == 0:
            self.assertIn(f"{len(run.values)} value", shown["narration"])
            self.assertEqual(listing(run.values), shown["listing"])
        else:
            # The last step says the array is sorted.
            last = step == run.T
            self.assertEqual(words + (". The array is sorted, largest first." if last else ""),
                             shown["narration"])
            self.assertEqual([str(pass_)], shown["currentPass"])
            self.assertEqual([lines for key, lines in CODE_LINES if key in words][0],
                             shown["codeLine"])
        if ends:
            self.assertEqual(listing(after_pass(run.values, pass_)), shown["listing"])

    def steps_run(self, name, values):
        return Run(self.folder.name, name, ["--"] + [str(v) for v in values])

    # ---- the tests ----
    def test_typed_values_play_the_programs_steps(self):
        typed = {
            "worked example": "7 3 12 3 9 1 7 10 5 12 2 8",
            "one value": "5",
            "equal values": "4,4,4,4,4",
            "negatives": "-3 0 5 -3 2 -8 0 -1",
            "the ends of int": "2147483647, -2147483648, 0, -2147483648",
            "ascending": "1 2 3 4 5 6",
            "odd separators": "  9,,8   7 ,",
        }
        for name, text in typed.items():
            with self.subTest(input=name):
                self.open()
                self.type_values(text)
                values = [int(v) for v in text.replace(",", " ").split()]
                run = self.steps_run(name, values)
                input_ = "values=" + ",".join(str(v) for v in values) + "&"
                args = " ".join(str(v) for v in values)
                self.assertEqual(("insertion-sort-explore -- " if min(values) < 0
                                  else "insertion-sort-explore ") + args,
                                 self.panel()["command"])
                # Every step in turn, with the key, as the page's own test walks them.
                self.element("first").click()
                for step in range(run.T + 1):
                    self.expect_step(run, step, input_)
                    ActionChains(self.driver).send_keys(Keys.ARROW_RIGHT).perform()
                self.element("last").click()
                self.assertEqual(f"Number of compares = {run.results[0]}",
                                 self.shown()["compares"])

        with self.subTest(input="30 values, generated as the page's own test has them"):
            self.open()
            self.generate("30", "random", "15")
            run = Run(self.folder.name, "thirty", ["--size", "30", "--seed", "15"])
            input_ = "size=30&shape=random&seed=15&"
            for step in sorted({0, 1, run.T // 3, run.T // 2, run.T - 1, run.T}):
                self.driver.execute_script(f"location.hash = '{input_}step={step}'")
                self.expect_step(run, step, input_)

    def test_generated_values_are_the_programs(self):
        self.open()
        for shape in SHAPES:
            with self.subTest(shape=shape):
                self.generate("25", shape, "7")
                seed = " --seed 7" if shape in SEEDED else ""
                self.assertEqual(listing(program_listing(["--size", "25", "--shape", shape,
                                                          "--seed", "7"])),
                                 self.shown()["listing"])
                self.assertEqual(f"insertion-sort-explore --size 25 --shape {shape}{seed}",
                                 self.panel()["command"])
                self.assertEqual("#size=25&shape=" + shape + ("&seed=7" if seed else "") +
                                 "&step=0", self.shown()["hash"])
        with self.subTest(what="a new seed"):
            self.generate("40", "few", "7")
            seven = self.shown()["listing"]
            self.element("new-seed").click()
            seed = self.element("seed-field").get_attribute("value")
            self.assertTrue(seed.isdigit(), seed)
            self.assertEqual(listing(program_listing(["--size", "40", "--shape", "few",
                                                      "--seed", seed])),
                             self.shown()["listing"])
            self.assertNotEqual(seven, self.shown()["listing"])
            self.assertEqual([], self.axe_violations())

    def test_quick_choices_arrange_the_values_played(self):
        self.open()
        values = [5, -2, 9, 5, 0, 11, 3]
        for button, arranged in [
            ("arrange-in-order", lambda: sorted(values, reverse=True)),
            ("arrange-reversed", lambda: sorted(values)),
            ("arrange-equal", lambda: [values[0]] * len(values)),
            ("arrange-shuffled", None),
        ]:
            with self.subTest(button=button):
                self.type_values(" ".join(str(v) for v in values))
                self.element(button).click()
                played = [int(v) for v in self.shown()["listing"].split(", ") if v]
                if arranged is None:
                    self.assertEqual(sorted(values), sorted(played))
                else:
                    self.assertEqual(arranged(), played)
                self.assertEqual(", ".join(str(v) for v in played), self.panel()["values"])
                self.assertEqual("#values=" + ",".join(str(v) for v in played) + "&step=0",
                                 self.shown()["hash"])
                run = self.steps_run(button, played)
                self.element("last").click()
                self.assertEqual(f"Number of swaps = {run.results[1]}", self.shown()["swaps"])

    def test_bad_input_is_named_and_nothing_is_lost(self):
        self.open()
        self.type_values("5 3 9 1")
        self.element("forward").click()
        self.element("forward").click()
        before = self.shown()
        bad = {
            "not an integer": ("5 3 x3 7", program_message("5 3 x3 7")),
            "outside int": ("1 2 2147483648", program_message("1 2 2147483648")),
            "too many": (" ".join(["1"] * 1001),
                         "'1' (value 1001) is one too many: the page plays at most 1000 values"),
            "nothing": (" , ", "no values to sort: type some, separated by spaces or commas"),
        }
        for name, (text, message) in bad.items():
            with self.subTest(input=name):
                self.type_values(text)
                panel = self.panel()
                self.assertEqual(message, panel["valuesMessage"])
                self.assertEqual(["values-field"], panel["invalid"])
                self.assertEqual("assertive", panel["live"][0])
                self.assertEqual(text, panel["values"])  # what was typed stays
                self.assertEqual(before, self.shown())  # and so does what plays
        with self.subTest(input="a bad size, then a bad seed"):
            self.generate("ten", "random", "1")
            self.assertEqual("'ten' (Size) is not an integer", self.panel()["generateMessage"])
            self.assertEqual(["size-field"], self.panel()["invalid"])
            self.generate("12", "random", "4294967296")
            self.assertEqual("'4294967296' (Seed) is outside 0 to 4294967295",
                             self.panel()["generateMessage"])
            self.assertEqual(["seed-field"], self.panel()["invalid"])
            self.assertEqual(before, self.shown())
        self.assertEqual([], self.axe_violations())
        # A good input clears the message and plays.
        self.type_values("8 6")
        self.assertEqual(("", []), (self.panel()["valuesMessage"], self.panel()["invalid"]))
        self.assertEqual("#values=8,6&step=0", self.shown()["hash"])

    def test_a_link_opens_its_values_at_its_step(self):
        links = [
            ("values=5,3,9,1&", self.steps_run("link", [5, 3, 9, 1]), 4),
            ("values=-4,7,-4&", self.steps_run("link-negative", [-4, 7, -4]), 3),
            ("size=12&shape=few&seed=3&", Run(self.folder.name, "link-few",
                                               ["--size", "12", "--shape", "few", "--seed", "3"]),
             9),
            ("", self.worked, 6),  # #step=K alone: the page's own values
        ]
        for input_, run, step in links:
            with self.subTest(link=input_):
                self.open(f"#{input_}step={step}")
                self.expect_step(run, step, input_)
        with self.subTest(link="a link with bad values"):
            self.open("#values=" + quote("5 x 3") + "&step=2")
            self.assertEqual(program_message("5 x 3"), self.panel()["valuesMessage"])
            self.assertEqual("5 x 3", self.panel()["values"])
            self.expect_step(self.worked, 2, "")
        with self.subTest(link="the address changed by hand"):
            self.open("#values=5,3,9,1&step=1")
            self.driver.execute_script("location.hash = 'values=2,1,3&step=2'")
            self.expect_step(self.steps_run("by-hand", [2, 1, 3]), 2, "values=2,1,3&")
            self.driver.execute_script("location.hash = 'step=5'")
            self.expect_step(self.worked, 5, "")

    def test_accessible_after_typing_and_the_keys_stay_in_the_field(self):
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.open("#step=3")
                self.type_values("12 40 7 7 33")
                self.assertEqual([], self.axe_violations())
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        # Keys typed into a field edit it; they do not step the sort.
        field = self.element("values-field")
        field.clear()
        field.send_keys("1 2", Keys.HOME, "9 ", Keys.END, " 3", Keys.ARROW_LEFT, Keys.ARROW_LEFT)
        self.assertEqual("9 1 2 3", field.get_attribute("value"))
        self.assertEqual("#values=12,40,7,7,33&step=0", self.shown()["hash"])
        field.send_keys(Keys.ENTER)
        self.assertEqual("#values=9,1,2,3&step=0", self.shown()["hash"])

    def test_predict_mode_and_print_on_typed_values(self):
        self.open()
        self.type_values("3 9 4")
        self.element("predict").click()
        self.element("forward").click()
        self.assertEqual("Pass 1 holds 9. Where will it go down? Choose a position from 1 to 2.",
                         self.element("question").text)
        self.driver.find_elements(By.CSS_SELECTOR, "#choices button")[0].click()
        self.assertTrue(self.element("verdict").text.startswith("Right: 9 goes down at position 1"),
                        self.element("verdict").text)
        self.element("predict").click()
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"media": ""})
        self.assertEqual(["none", "none", "table"], self.driver.execute_script(
            "const s = (id) => getComputedStyle(document.getElementById(id)).display;"
            "return [s('input-panel'), s('controls'), s('passes')];"))
        self.assertEqual(2, len(self.shown()["table"]))

    def test_screenshots(self):
        if not settings.screenshots:
            self.skipTest("no --screenshots")
        for width, height, step in ((1280, 720, 14), (375, 667, 14)):
            with self.subTest(size=f"{width}x{height}"):
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1,
                    "mobile": width < 600})
                self.open(f"#size=16&shape=random&seed=5&step={step}")
                shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
                path = os.path.join(settings.screenshots, f"input-panel-{width}x{height}.png")
                with open(path, "wb") as out:
                    out.write(base64.b64decode(shot["data"]))
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        # The README's picture: the worked example at a middle step, the panel open.
        self.open("#step=30")
        self.expect_step(self.worked, 30, "")
        shot = self.driver.execute_cdp_cmd(
            "Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
        with open(os.path.join(settings.screenshots, "step-through.png"), "wb") as out:
            out.write(base64.b64decode(shot["data"]))

    def axe_violations(self):
        return axe_violations(self.driver, self.axe)


def main():
    global settings
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--explore", required=True)
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    parser.add_argument("--chromium")
    parser.add_argument("--chromedriver")
    parser.add_argument("--screenshots", help="a folder for pictures of the page with the panel")
    settings, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
