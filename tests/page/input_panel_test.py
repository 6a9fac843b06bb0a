#!/usr/bin/python3
"""The step-through page's input panel in headless Chromium, used as a
teacher would: values typed, generated and arranged again, bad input, links
that name the values. What the page plays is checked against the program's
own --steps for the same values (run here), and generated values against the
program's listing for the same --size, --shape and --seed.

    /usr/bin/python3 input_panel_test.py --explore PATH --axe axe.min.js \\
        --cmake PATH --embed embed.cmake --page-html page.html --scripts A|B --styles C|D
        [--chromium PATH] [--chromedriver PATH] [--screenshots FOLDER]
"""

import base64
import os
import re
import subprocess
import sys
import unittest
from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402  (its Run, READ_PAGE and listing helpers)
from browser import (WATCH_POLICY, PageCase, axe_violations,  # noqa: E402
                     browser_test_settings, emulate_window, page_without_module, refusal)
from page_test import CODE_LINES, READ_PAGE, Run, after_pass, listing  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

settings = None  # the command line, read in main()

SHAPES = ["random", "descending", "ascending", "equal", "few"]
SEEDED = {"random", "few"}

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
    status, line = refusal(settings.explore, ["--"] + values_text.split())
    assert status == 2, line
    return line


class InputPanelTest(PageCase):
    @classmethod
    def setUpClass(cls):
        page_test.settings = settings
        cls.start(settings, "input-panel-test-")
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": WATCH_POLICY})
        # The page as --html writes it for the worked example: the panel plays
        # other values on it.
        cls.worked = Run(cls.folder.name, "worked",
                         ["--", "7", "3", "12", "3", "9", "1", "7", "10", "5", "12", "2", "8"])

    def tearDown(self):
        super().tearDown()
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
        # The presentation view puts the panel away.
        details = self.driver.find_element(By.ID, "input-details")
        if details.get_attribute("open") is None and details.is_displayed():
            self.driver.find_element(By.CSS_SELECTOR, "#input-details summary").click()

    def go(self, address):
        """Changes the address by hand (a fragment), and waits until the page
        has followed it: a listener added now hears the change after the
        page's own. An address the page already has is no change."""
        if self.driver.execute_script("return location.hash") == "#" + address:
            return
        self.driver.execute_script(
            "window.changesSeen = (window.changesSeen || 0);"
            "if (!window.countingChanges) {"
            "  window.countingChanges = true;"
            "  window.addEventListener('hashchange', () => { ++window.changesSeen; });"
            "}"
            "window.changesBefore = window.changesSeen; location.hash = arguments[0];", address)
        self.until(lambda d: d.execute_script("return window.changesSeen > window.changesBefore"),
                   f"the page to follow {address[:40]!r}")

    def address_message(self):
        """What the page says about its address, a line each, and whether it
        is on screen; ("", False) where it says nothing."""
        return self.driver.execute_script(
            "const m = document.getElementById('address-message');"
            "return m === null ? ['', false] : [[...m.childNodes].filter((n) => n.nodeType === 3)"
            ".map((n) => n.data).join('\\n'), m.checkVisibility()];")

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

    def page_without_panel(self):
        """The worked example's page as --html writes it without the module."""
        return page_without_module(settings, self.folder.name, self.worked.page, "no-panel.html")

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
                self.go(f"{input_}step={step}")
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

    def test_the_shapes_and_arrangements_name_their_case(self):
        """Best, worst and average case, named as exam papers name them, for
        the order chosen: the case the program's counts show (n - 1 compares
        the best, n(n - 1)/2 the worst; random draws the average)."""
        self.open()
        values, n = [5, -2, 9, 0, 11, 3], 6
        texts = "return [...document.querySelectorAll('#shape-field option, " \
                "#input-panel .buttons button')].map((e) => e.textContent);"
        for order in ("largest-first", "smallest-first"):
            with self.subTest(order=order):
                self.driver.execute_script(
                    "const field = document.getElementById('order-field');"
                    "field.value = arguments[0]; field.dispatchEvent(new Event('change'));", order)
                expected = []
                for shape in ("random", "descending", "ascending", "equal", "few"):
                    compares = Run(self.folder.name, f"case-{shape}-{order}",
                                   ["--size", "8", "--shape", shape, "--order", order,
                                    "--seed", "1"]).results[0]
                    case = {7: " (best case)", 28: " (worst case)"}.get(compares, "")
                    expected.append(shape + (" (average case)" if shape == "random" else
                                             case if shape != "equal" else ""))
                other = "smallest first" if order == "largest-first" else "largest first"
                expected += ["In order, " + order.replace("-", " ") + " (best case)",
                             "Reversed, " + other + " (worst case)", "All equal",
                             "Shuffled (average case)"]
                self.assertEqual(expected, self.driver.execute_script(texts))
                for button, compares in (("arrange-in-order", n - 1),
                                         ("arrange-reversed", n * (n - 1) // 2)):
                    self.type_values(" ".join(str(v) for v in values))
                    self.element(button).click()
                    self.element("last").click()
                    self.assertEqual(f"Number of compares = {compares}", self.shown()["compares"])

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
            self.expect_step(self.worked, 2, "values=" + quote("5 x 3") + "&")
        with self.subTest(link="the address changed by hand"):
            self.open("#values=5,3,9,1&step=1")
            self.go("values=2,1,3&step=2")
            self.expect_step(self.steps_run("by-hand", [2, 1, 3]), 2, "values=2,1,3&")
            self.go("step=5")
            self.expect_step(self.worked, 5, "")

    def test_the_address_reads_one_way_at_load_and_on_a_change(self):
        four = self.steps_run("four", [5, 3, 9, 1])
        not_a_step = " is not a step: a whole number from 0, as in step=12"
        links = [
            # The address, the run it plays, at which step, the address then
            # written (its input part) and what the page says about it.
            ("values=5,3,9,1&step=2&step=6", four, 6, "values=5,3,9,1&", ""),
            ("values=1,2&values=5,3,9,1&step=2", four, 2, "values=5,3,9,1&", ""),
            ("step=3&values=5,3,9,1", four, 3, "values=5,3,9,1&", ""),
            ("values=5,3,9,1&step=0004", four, 4, "values=5,3,9,1&", ""),
            ("values=5,3,9,1&step=12junk", four, 0, "values=5,3,9,1&",
             "'12junk' (step in the address)" + not_a_step),
            ("values=5,3,9,1&step=3x", four, 0, "values=5,3,9,1&",
             "'3x' (step in the address)" + not_a_step),
            ("values=5,3,9,1&step=-1", four, 0, "values=5,3,9,1&",
             "'-1' (step in the address)" + not_a_step),
            ("values=5,3,9,1&step=%2B3", four, 0, "values=5,3,9,1&",
             "'+3' (step in the address)" + not_a_step),
            ("values=5,3,9,1&step=1e1", four, 0, "values=5,3,9,1&",
             "'1e1' (step in the address)" + not_a_step),
            ("values=5,3,9,1&step=", four, 0, "values=5,3,9,1&",
             "'' (step in the address)" + not_a_step),
            # Named only where the program's quoting would show it unchanged.
            ("values=5,3,9,1&step=%E2%80%AE2", four, 0, "values=5,3,9,1&",
             "The address's step" + not_a_step),
            ("values=5,3,9,1&step=" + "9" * 33 + "x", four, 0, "values=5,3,9,1&",
             "The address's step" + not_a_step),
            ("valeus=5,3,9,1&step=4", self.worked, 4, "valeus=5,3,9,1&",
             "The address has a key this page does not read; it reads sweep, values, size, "
              "shape, repeat, seed, order, versus, stopped, step, present, vote"),
            # The presentation view's key, kept.
            ("present&step=2", self.worked, 2, "present&", ""),
        ]
        for address, run, step, input_, message in links:
            with self.subTest(address=address):
                self.open("#" + address)
                self.expect_step(run, step, input_)
                self.assertEqual((message, message != ""), tuple(self.address_message()))
                # The same address as a change, from other values.
                self.open("#values=2,1&step=1")
                self.go(address)
                self.expect_step(run, step, input_)
                self.assertEqual((message, message != ""), tuple(self.address_message()))
        with self.subTest(what="a step refused for the values playing"):
            self.open("#values=5,3,9,1&step=3")
            self.go("values=5,3,9,1&step=3x")
            self.expect_step(four, 3, "values=5,3,9,1&")
            self.assertEqual(["'3x' (step in the address)" + not_a_step, True],
                             self.address_message())
            self.go("values=5,3,9,1&step=5")  # a good address: nothing to say
            self.expect_step(four, 5, "values=5,3,9,1&")
            self.assertEqual(["", False], self.address_message())
        with self.subTest(what="values typed after a refused address"):
            self.open("#values=5,3,9,1&step=12junk")
            self.assertTrue(self.address_message()[1])
            self.type_values("8 6")
            self.assertEqual(["", False], self.address_message())
            self.assertEqual("#values=8,6&step=0", self.shown()["hash"])
        self.assertEqual([], self.axe_violations())

    def test_the_input_playing_is_not_played_again(self):
        """A change of the address to the input already playing, however it
        spells it, moves the step; it does not play the input afresh (which
        would draw every bar and row again and end a quiz)."""
        same = [
            ("values=5,3,9,1&step=1", ["values=5,3,9,1&step=4", "values=5,%203%2C9,+1&step=2",
                                       "step=3&values=5,3,9,1"],
             self.steps_run("same", [5, 3, 9, 1]), "values=5,3,9,1&"),
            ("size=12&shape=few&seed=3&step=1", ["size=12&shape=few&seed=03&step=5",
                                                 "seed=3&size=012&shape=few&step=6"],
             Run(self.folder.name, "same-few", ["--size", "12", "--shape", "few", "--seed", "3"]),
             "size=12&shape=few&seed=3&"),
            ("size=7&shape=descending&step=1", ["size=7&shape=descending&seed=9&step=3"],
             Run(self.folder.name, "same-descending", ["--size", "7", "--shape", "descending"]),
             "size=7&shape=descending&"),
            ("step=1", ["step=7"], self.worked, ""),
            # Values refused: the address keeps them, to be mended.
            ("step=1", ["values=5,x&step=8"], self.worked, "values=5,x&"),
        ]
        # A new input draws the values over the bars anew; a step does not.
        mark = "window.firstValue = document.querySelector('#bars text.value');"
        kept = "return window.firstValue.isConnected;"
        for start, addresses, run, input_ in same:
            self.open("#" + start)
            self.driver.execute_script(mark)
            for address in addresses:
                with self.subTest(start=start, address=address):
                    self.go(address)
                    step = int(re.search(r"step=(\d+)", address).group(1))
                    self.expect_step(run, step, input_)
                    self.assertTrue(self.driver.execute_script(kept))
        # Other values are played afresh.
        self.go("values=5,3,9,2&step=1")
        self.assertFalse(self.driver.execute_script(kept))

    def test_the_address_is_read_as_it_is_spelt_and_keeps_what_it_refused(self):
        """Each piece percent-decoded and nothing more, so that a '+' is the
        program's plus; a bad order in the module's words, those of --order,
        whether the panel or the experiment says it; and every key refused
        kept in the address as given, step after step, so that the link can
        be mended."""
        with self.subTest(what="a plus is a plus"):
            self.open("#size=+5&shape=descending&step=1")
            self.expect_step(Run(self.folder.name, "plus", ["--size", "+5", "--shape", "descending"]),
                             1, "size=5&shape=descending&")
            self.assertEqual("", self.panel()["generateMessage"])
            self.open("#values=+3,1,%2B2&step=2")
            self.expect_step(self.steps_run("plus-values", [3, 1, 2]), 2, "values=3,1,2&")
        status, bad_order = refusal(settings.explore, ["--order", "backwards", "5", "3", "9"])
        self.assertEqual(2, status)
        said = "return [document.getElementById('beside-message').textContent," \
               " document.getElementById('sweep-message').textContent];"
        with self.subTest(what="a bad order, in one wording"):
            self.open("#values=5,3,9&order=backwards&step=1")
            self.assertEqual([bad_order, ""], self.driver.execute_script(said))
            self.expect_step(self.steps_run("bad-order", [5, 3, 9]), 1,
                             "values=5,3,9&order=backwards&")
            self.open("#sweep=8..16&shape=all&repeat=1&seed=1&values=5,3,9&order=backwards")
            self.until(lambda d: d.execute_script(said)[1], "the experiment's message")
            self.assertEqual([bad_order, bad_order], self.driver.execute_script(said))
        for address, kept in [
            ("values=5,x&step=1", "values=5,x&"),
            ("size=0&shape=few&step=1", "size=0&shape=few&"),
            ("values=5,3,9&order=backwards&step=1", "values=5,3,9&order=backwards&"),
            ("values=5,3,9&versus=sideways&step=1", "values=5,3,9&versus=sideways&"),
            ("sweep=1..&step=1", "sweep=1..&"),
            ("present=1&step=1", "present=1&"),
            # The step is the step shown.
            ("step=3x", ""),
        ]:
            with self.subTest(kept=address):
                self.open("#" + address)
                self.assertTrue(self.address_message()[1] or any(self.driver.execute_script(
                    "return [...document.querySelectorAll('.problem')].map((p) => p.textContent)")))
                position = self.shown()["position"]
                self.element("forward").click()
                self.until(lambda d: self.shown()["position"] != position, "a step forward")
                step = int(self.shown()["position"].split()[1])
                self.until(lambda d: self.shown()["hash"] == f"#{kept}step={step}",
                           f"#{kept}step={step} in the address")

    def test_fields_from_the_address_are_judged_as_the_program_judges_them(self):
        """--size, --shape and --seed with the address's texts: the program's
        message, with the panel's field named for the option, the field
        marked, and the page's own values playing on; or the program's values."""
        def program_says(args):
            status, line = refusal(settings.explore, ["--no-trace"] + args)
            self.assertEqual(2, status, line)
            for option, field in (("--size", "Size"), ("--shape", "Shape"), ("--seed", "Seed")):
                line = line.replace(f"({option})", f"({field})")
            return line

        refused = [
            # The fields as the address gives them, the field marked, and the message.
            (("5", "descending", "garbage"), "seed-field"),
            (("5", "equal", "-1"), "seed-field"),
            (("5", "few", "4294967296"), "seed-field"),
            (("5", "bad", "garbage"), "shape-field"),
            (("x", "bad", "garbage"), "size-field"),
            (("5", "\u202e\x1bAB", "1"), "shape-field"),
            (("5", "A" * 100000, "1"), "shape-field"),
            (("\u202e5", "random", "1"), "size-field"),
        ]
        for (size, shape, seed), field in refused:
            with self.subTest(size=size[:8], shape=shape[:8], seed=seed):
                given = ("size=" + quote(size) + "&shape=" + quote(shape) + "&seed=" +
                         quote(seed) + "&")
                self.open("#" + given + "step=2")
                message = program_says(["--size", size, "--shape", shape, "--seed", seed])
                self.assertEqual(message, self.panel()["generateMessage"])
                self.assertLess(len(message), 200)
                self.assertEqual([field], self.panel()["invalid"])
                # The address keeps what it gave, to be mended.
                self.expect_step(self.worked, 2, given)
        with self.subTest(what="200 000 characters of Shape, cut"):
            self.open("#size=5&shape=" + "A" * 200000 + "&step=1")
            self.assertEqual("'" + "A" * 32 + "...' (Shape) is not a shape; the shapes are "
                             "random, descending, ascending, equal, few",
                             self.panel()["generateMessage"])
        with self.subTest(what="a seed given for a shape that draws none, and none given"):
            self.open("#size=6&shape=ascending&seed=7&step=3")
            self.expect_step(Run(self.folder.name, "ascending", ["--size", "6", "--shape",
                                                                 "ascending"]),
                             3, "size=6&shape=ascending&")
            self.open("#size=8&shape=random&step=3")
            self.expect_step(Run(self.folder.name, "seed-0", ["--size", "8", "--seed", "0"]),
                             3, "size=8&shape=random&seed=0&")
        with self.subTest(what="the seed field, off for a shape that draws none"):
            self.open()
            self.generate("6", "random", "garbage")
            self.assertEqual("'garbage' (Seed) is not an integer", self.panel()["generateMessage"])
            # The field is off for descending: no seed is given, and none is judged.
            self.generate("6", "descending", "")
            self.assertEqual("#size=6&shape=descending&step=0", self.shown()["hash"])
            self.assertEqual("garbage", self.element("seed-field").get_attribute("value"))

    def test_a_module_that_cannot_start_says_so_and_keeps_the_address(self):
        strict = os.path.join(self.folder.name, "strict.html")
        with open(self.worked.page, encoding="utf-8") as page:
            text = page.read()
        self.assertIn(" 'wasm-unsafe-eval'", text)
        with open(strict, "w", encoding="utf-8") as page:
            page.write(text.replace(" 'wasm-unsafe-eval'", ""))
        ways = [
            # How the module is kept from starting, the page, and what the reason says.
            ("a browser without WebAssembly", "delete window.WebAssembly;", self.worked.page,
             "(this browser does not run WebAssembly)"),
            ("a policy without 'wasm-unsafe-eval'", "", strict,
             "(the policy the page was opened with forbids compiling WebAssembly)"),
        ]
        for name, before, page, reason in ways:
            with self.subTest(way=name):
                added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                                    {"source": before})
                try:
                    self.driver.get("about:blank")
                    self.driver.get("file://" + page + "#values=5,3,9,1&step=2")
                    self.until(lambda d: d.execute_script(
                        "return document.documentElement.dataset.panel"), "the panel to settle")
                finally:
                    self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                                {"identifier": added["identifier"]})
                self.assertEqual("failed", self.driver.execute_script(
                    "return document.documentElement.dataset.panel"))
                message, shown = self.address_message()
                self.assertTrue(shown, message)
                self.assertTrue(message.startswith("The input panel cannot start here ("), message)
                self.assertIn(reason, message)
                self.assertTrue(message.endswith(
                    "), so the page plays its own values, not those the address names; the "
                    "address keeps them as they are"), message)
                self.assertTrue(self.element("input-fields").get_attribute("disabled"))
                # The page's own values play; the link keeps its values, step after step.
                self.expect_step(self.worked, 2, "values=5,3,9,1&")
                self.element("forward").click()
                self.expect_step(self.worked, 3, "values=5,3,9,1&")
                self.assertEqual([], self.axe_violations())
                # What the stricter policy itself logs is the browser's, not the page's.
                for entry in self.driver.get_log("browser"):
                    self.assertIn("WebAssembly", entry["message"])
        self.open()  # for the checks after every test

    def test_the_address_is_written_a_few_times_a_second_while_playing(self):
        """While playing fast, at most one write in 250 ms; when play stops,
        the address names the step on screen, at once: what the address and
        the position say is read as the button turns back to Play, before
        anything else can run."""
        self.open("#size=30&shape=random&seed=15&step=0")
        self.driver.execute_script(
            "window.writes = []; const replace = history.replaceState.bind(history);"
            "history.replaceState = (...args) => {"
            "  window.writes.push(performance.now()); replace(...args); };"
            "const play = document.getElementById('play');"
            "new MutationObserver(() => {"
            "  if (window.atStop === null && play.textContent.startsWith('Play')) {"
            "    window.atStop = [location.hash, document.getElementById('position').textContent];"
            "  }"
            "}).observe(play, { childList: true, characterData: true, subtree: true });")
        speed = self.element("speed")
        self.driver.execute_script("arguments[0].value = 8;"
                                   "arguments[0].dispatchEvent(new Event('input'));", speed)
        play = self.element("play")
        last = int(self.element("scrubber").get_attribute("max"))
        for stop in ("a pause", "the end"):
            with self.subTest(stop=stop):
                if stop == "the end":
                    # 150 steps from the end: about a second, or much more on a busy machine.
                    self.go(f"size=30&shape=random&seed=15&step={last - 150}")
                self.driver.execute_script("window.writes = []; window.atStop = null;")
                play.click()
                if stop == "a pause":
                    # Paused from within the page once it has written four
                    # times: on a busy machine a round trip from here can
                    # take longer than the rest of the play.
                    self.driver.execute_async_script(
                        "const done = arguments[arguments.length - 1];"
                        "const wait = () => (window.writes.length >= 4"
                        "  ? (document.getElementById('play').click(), done())"
                        "  : requestAnimationFrame(wait));"
                        "wait();")
                hash_, position = self.until(
                    lambda d: d.execute_script("return window.atStop"), "play to stop", timeout=60)
                self.assertEqual("step " + hash_.split("step=")[1] + " of",
                                 position.rsplit(" ", 1)[0])
                if stop == "the end":
                    self.assertEqual(f"step {last} of {last}", position)
                writes = self.driver.execute_script("return window.writes")
                self.assertGreaterEqual(len(writes), 2)
                # The last write is the one at the stop, which need not wait.
                gaps = [later - earlier for earlier, later in zip(writes, writes[1:-1])]
                self.assertGreaterEqual(min(gaps, default=250), 240, writes)

    def test_a_page_without_the_panel_reads_the_address_alike(self):
        """The page --html writes without its module, made here the way the
        build makes it: the same reader of the address, its messages under
        the step's position, and the address keeping the values it names."""
        page = self.page_without_panel()
        links = [
            ("step=5", 5, "", ""),
            ("step=2&step=6", 6, "", ""),
            ("step=12junk", 0, "",
             "'12junk' (step in the address) is not a step: a whole number from 0, as in step=12"),
            ("values=5,3,9,1&step=2", 2, "values=5,3,9,1&",
             "This page was written without its input panel, so it plays its own values, not "
             "those the address names"),
            ("size=5&step=3x&shape=few", 0, "size=5&shape=few&",
             "'3x' (step in the address) is not a step: a whole number from 0, as in step=12\n"
             "This page was written without its input panel, so it plays its own values, not "
             "those the address names"),
        ]
        for address, step, input_, message in links:
            with self.subTest(address=address):
                self.driver.get("about:blank")
                self.driver.get("file://" + page + "#" + address)
                self.assertIsNone(self.driver.execute_script(
                    "return document.getElementById('input-panel')"))
                self.expect_step(self.worked, step, input_)
                self.assertEqual((message, message != ""), tuple(self.address_message()))
                if message:
                    # Under the step's position.
                    self.assertEqual("address-message", self.driver.execute_script(
                        "return document.getElementById('position').nextElementSibling.id"))
                    self.assertEqual([], self.axe_violations())
                self.element("forward").click()
                self.expect_step(self.worked, step + 1, input_)
        self.open()  # a page with the panel, for the checks after every test

    def test_the_presentation_view_follows_the_address(self):
        """Where the page has a presentation view (stepPage.setPresent), the
        address's &present turns it on at load and on a change, and its
        absence off; here a stand-in for it records the calls."""
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "window.presentCalls = []; let page;"
                      "Object.defineProperty(window, 'stepPage', { configurable: true,"
                      "  get: () => page, set: (made) => { page = made;"
                      "    page.setPresent = (on) => window.presentCalls.push(on); } });"})
        try:
            calls = lambda: self.driver.execute_script("return window.presentCalls")  # noqa: E731
            self.open("#values=5,3&present&step=1")
            self.until(lambda d: calls() == [True], "the view on")
            self.go("values=5,3&present&step=2")  # no change: no call
            self.go("values=5,3&step=2")
            self.assertEqual([True, False], calls())
            self.go("present&values=5,3&step=1")
            self.assertEqual([True, False, True], calls())
            self.open("#step=1")
            self.assertEqual([], calls())
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": added["identifier"]})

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
                emulate_window(self.driver, width, height, 600)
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
    settings, rest = browser_test_settings(__doc__, "a folder for pictures of the page with the panel")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
