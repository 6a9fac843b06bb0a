#!/usr/bin/python3
"""The page's handout, printed by headless Chromium to PDF (as Ctrl-P prints
the page) and read back with pdftotext: the page --html writes, at any step,
with one run and with two (--versus), values typed in its input panel, and
the page --handout writes, on screen and printed. The text of every page is
checked against the built program's own --steps --trace transcript for the
same input: each run's values, a row per pass with the array it leaves and
what it cost, the pass table, the results block, the sentence on two runs,
and the sheet to fill in by hand; 12 values fill exactly two A4 pages.

    /usr/bin/python3 handout_test.py --explore PATH --axe axe.min.js \\
        --cmake PATH --embed embed.cmake --page-html page.html --scripts A|B
        --styles C|D [--chromium PATH] [--chromedriver PATH] [--screenshots FOLDER]
"""

import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import PageCase, axe_violations, browser_test_settings  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.print_page_options import PrintOptions  # noqa: E402

settings = None  # the command line, read in main()

WORKED_EXAMPLE = ["7", "3", "12", "3", "9", "1", "7", "10", "5", "12", "2", "8"]
RESULTS = ["Number of elements (N)", "Number of compares", "Number of swaps", "Inversions",
           "Fewest compares for N values", "Most compares for N values",
           "Fewest swaps for N values", "Most swaps for N values"]


def numbers(text):
    return [int(v) for v in re.findall(r"-?\d+", text)]


class Told:
    """One run as insertion-sort-explore --steps --trace tells it: its values,
    and for each pass (number, held value, the position it went down at, its
    compares, its swaps, the array after it); its results block."""

    def __init__(self, lines):
        self.values = numbers(lines[lines.index("Our original list of numbers (unsorted):") + 1])
        inversions = next(line for line in lines if line.startswith("Inversions (pairs"))
        self.order = "smallest first" if "a[i] > a[j]" in inversions else "largest first"
        self.passes = []
        counts = (0, 0)
        before = counts
        for k, line in enumerate(lines):
            heading = re.match(r"^pass (\d+): hold (-?\d+) \(position \d+\)$", line)
            step = re.search(r"at position (\d+) +\[compares (\d+), swaps (\d+)\]$", line)
            counted = re.search(r"\[compares (\d+), swaps (\d+)\]$", line)
            after = re.match(r"^after pass (\d+): ", line)
            if heading:
                before = counts
                self.passes.append([int(heading.group(1)), int(heading.group(2))])
            if counted:
                counts = (int(counted.group(1)), int(counted.group(2)))
            if step:
                self.passes[-1].append(int(step.group(1)))
            if after:
                self.passes[-1] += [counts[0] - before[0], counts[1] - before[1],
                                    numbers(lines[k + 1])]
        self.results = {}
        for line in lines:
            result = re.match(r"^(.*?)(?: \(pairs.*\))? = (-?\d+)$", line)
            if result and result.group(1) in RESULTS:
                self.results[result.group(1)] = int(result.group(2))
        assert all(len(p) == 6 for p in self.passes) and len(self.results) == len(RESULTS)


def told(args):
    """insertion-sort-explore --steps --trace ARGS: each run as told, and the
    sentence on two runs (None for one)."""
    run = subprocess.run([settings.explore, "--steps", "--trace"] + args, capture_output=True,
                         text=True)
    assert run.returncode == 0, (args, run.stderr)
    first, _, beside = run.stdout.partition("\nBeside it: ")
    runs = [Told(first.split("\n"))]
    if beside:
        runs.append(Told(beside.split("\n")))
    return runs, [line for line in beside.split("\n") if line][-1] if beside else None


def pdf_pages(pdf):
    """The text of each page of the PDF, laid out as printed."""
    with tempfile.NamedTemporaryFile(suffix=".pdf") as out:
        out.write(pdf)
        out.flush()
        text = subprocess.run(["pdftotext", "-layout", out.name, "-"], capture_output=True,
                              text=True, check=True).stdout
    return text.split("\f")[:-1]


def listed(lines, at):
    """The numbers of line `at` and of the lines that go on with them."""
    text = lines[at]
    while at + 1 < len(lines) and re.fullmatch(r"[-\d, ]+", lines[at + 1]):
        at += 1
        text += " " + lines[at]
    return numbers(text)


def plural(n, one):
    return f"{n} {one}" + ("" if n == 1 else "s")


class HandoutTest(PageCase):
    @classmethod
    def setUpClass(cls):
        cls.start(settings, "handout-test-")

    def write(self, option, name, args):
        """The file insertion-sort-explore OPTION FILE ARGS writes."""
        path = os.path.join(self.folder.name, name)
        run = subprocess.run([settings.explore, option, path] + args, capture_output=True,
                             text=True)
        self.assertEqual(0, run.returncode, run.stderr)
        return path

    def open(self, path, address=""):
        self.driver.get("about:blank")
        self.driver.get("file://" + path + address)
        self.until(lambda d: d.execute_script("return document.documentElement.dataset.ready"),
                   "the page to start")

    def print_pdf(self, name):
        """The page open, printed on A4 as Ctrl-P prints it (the margins and
        the backgrounds as the print dialog sets them first); kept in the
        folder for pictures, when given, as NAME.pdf."""
        options = PrintOptions()
        options.page_width = 21.0
        options.page_height = 29.7
        pdf = base64.b64decode(self.driver.print_page(options))
        if settings.screenshots:
            with open(os.path.join(settings.screenshots, name + ".pdf"), "wb") as out:
                out.write(pdf)
        return pdf

    def visible(self, id_):
        return self.driver.find_element(By.ID, id_).is_displayed()

    def check_handout(self, pages, runs, sentence):
        """The handout's pages hold every run as told, then a sheet for each."""
        handout, *sheets = re.split(r"\n\s*By hand: ", "\n" + "\n".join(pages))
        parts = re.split(r"\n\s*Run \d: ", handout)[1:] if len(runs) > 1 else [handout]
        self.assertEqual(len(runs), len(parts))
        for run, part in zip(runs, parts):
            lines = [line.strip() for line in part.split("\n") if line.strip()]
            N = len(run.values)
            self.assertTrue(any(line.endswith(f"{plural(N, 'value')} sorted {run.order}")
                                for line in lines[:6]), lines[:6])
            at = next(k for k, line in enumerate(lines) if line.startswith("Values: "))
            self.assertEqual(run.values, listed(lines, at))
            if N <= 64:
                # The input's row, then a row per pass: its name, its cost and the array it leaves.
                at = lines.index("input")
                self.assertEqual([plural(N, "value"), run.values], [lines[at + 1], numbers(lines[at + 2])])
                for number, _, _, compares, swaps, after in run.passes:
                    at = lines.index(f"pass {number}", at)
                    self.assertEqual(f"{plural(compares, 'compare')}, {plural(swaps, 'swap')}",
                                     lines[at + 1])
                    self.assertEqual(after, numbers(lines[at + 2]))
            else:
                self.assertFalse("input" in lines, "rows of bars for more than 64 values")
            # The pass table, the results block to its right.
            head = next(k for k, line in enumerate(lines) if re.search(r"\bCompares +Swaps\b", line))
            rows = [numbers(line)[:5] for line in lines[head + 1:] if re.match(r"^\d+ +-?\d+ ", line)]
            self.assertEqual([p[:5] for p in run.passes], rows)
            for label in RESULTS:
                shown = re.findall(re.escape(label) + r" +(-?\d+)", part)
                self.assertEqual([run.results[label]], [int(v) for v in shown], label)
        if sentence:
            self.assertIn(sentence, " ".join(parts[-1].split()))
        # The sheets: the values, a row for each pass with the value it holds.
        small = [run for run in runs if len(run.values) <= 64]
        self.assertEqual(len(small), len(sheets))
        for run, sheet in zip(small, sheets):
            lines = [line.strip() for line in sheet.split("\n") if line.strip()]
            N = len(run.values)
            self.assertEqual(f"{plural(N, 'value')} sorted {run.order}", lines[0].split(", ")[-1])
            boxed = N <= 20
            input_row = next(line for line in lines if line.startswith("input"))
            self.assertEqual(run.values if boxed else [], numbers(input_row))
            self.assertEqual(boxed, any(re.match(r"^Pass +Holds +" + " +".join(
                str(k) for k in range(1, N + 1)) + r"\b", line) for line in lines), lines[:6])
            held = [[int(v) for v in re.match(r"^pass (\d+) +(-?\d+)$", line).groups()]
                    for line in lines if line.startswith("pass ")]
            self.assertEqual([p[:2] for p in run.passes], held)

    def test_worked_example_prints_as_two_pages_whatever_the_step(self):
        runs, _ = told(WORKED_EXAMPLE)
        page = self.write("--html", "worked.html", WORKED_EXAMPLE)
        # From the presentation view too, which hides the page's headings.
        for step, present in ((0, False), (30, True)):
            with self.subTest(step=step, present=present):
                self.open(page, f"#step={step}")
                if present:
                    self.driver.find_element(By.ID, "present").click()
                self.assertFalse(self.visible("handout"))
                position = self.driver.find_element(By.ID, "position").text
                pages = pdf_pages(self.print_pdf("worked-example"))
                self.assertEqual(2, len(pages))
                # Every pass and both tables on the first page; the sheet alone on the second.
                self.assertIn("pass 11", pages[0])
                self.assertIn("Most swaps for N values", pages[0])
                self.assertTrue(pages[1].lstrip().startswith("By hand: "), pages[1][:80])
                self.check_handout(pages, runs, None)
                # On the screen, the step as it was.
                self.assertFalse(self.visible("handout"))
                self.assertTrue(self.visible("now"))
                self.assertEqual(position, self.driver.find_element(By.ID, "position").text)
                self.assertTrue(position.startswith(f"step {step} of "), position)

    def test_two_runs(self):
        for args in (["--versus", "reversed", "5", "3", "9", "1", "7"],
                     ["--versus", "other-order", "--", "4", "-3", "0", "12", "-7", "2"]):
            with self.subTest(args=args):
                runs, sentence = told(args)
                self.open(self.write("--html", "versus.html", args))
                self.check_handout(pdf_pages(self.print_pdf("versus")), runs, sentence)

    def test_typed_values_get_their_handout(self):
        self.open(self.write("--html", "typed.html", WORKED_EXAMPLE))
        self.until(lambda d: d.execute_script("return document.documentElement.dataset.panel"),
                   "the panel's module to start")
        self.driver.find_element(By.CSS_SELECTOR, "#input-details summary").click()
        field = self.driver.find_element(By.ID, "values-field")
        field.clear()
        field.send_keys("4 -3 0 12 -7 2 9")
        self.driver.find_element(By.ID, "sort-button").click()
        self.until(lambda d: "values=4,-3,0,12,-7,2,9" in d.execute_script("return location.hash"),
                   "the typed values to be played")
        runs, _ = told(["--", "4", "-3", "0", "12", "-7", "2", "9"])
        self.check_handout(pdf_pages(self.print_pdf("typed")), runs, None)

    def test_handout_file_shows_and_prints_the_handout(self):
        runs, _ = told(WORKED_EXAMPLE)
        self.open(self.write("--html", "page.html", WORKED_EXAMPLE))
        printed = pdf_pages(self.print_pdf("page"))
        self.open(self.write("--handout", "handout.html", WORKED_EXAMPLE))
        # On the screen as on paper: the handout, and not the step.
        self.assertTrue(self.visible("handout"))
        self.assertFalse(self.visible("now"))
        self.assertFalse(self.visible("controls"))
        self.assertEqual([], axe_violations(self.driver, self.axe))
        pages = pdf_pages(self.print_pdf("handout"))
        self.assertEqual(printed, pages)
        self.check_handout(pages, runs, None)

    def test_sizes_past_the_boxes_and_the_bars(self):
        # Over 20 values the sheet has no boxes for the array; over 64 the
        # handout has no bars and no sheet, and still every pass in its table.
        for size in ("25", "70"):
            with self.subTest(size=size):
                args = ["--size", size, "--shape", "random", "--seed", "3"]
                runs, _ = told(args)
                self.open(self.write("--handout", "sized.html", args))
                self.check_handout(pdf_pages(self.print_pdf("size-" + size)), runs, None)


def main():
    global settings
    settings, rest = browser_test_settings(
        __doc__, "a folder for the PDFs printed, and their pages as PNG")
    for tool in ("pdftotext", "pdftoppm"):
        if not shutil.which(tool):
            raise SystemExit(f"cannot find {tool} (poppler-utils)")
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False).result
    if settings.screenshots and result.wasSuccessful():
        for name in ("worked-example", "versus", "handout"):
            subprocess.run(["pdftoppm", "-png", "-r", "72", os.path.join(settings.screenshots, name + ".pdf"),
                            os.path.join(settings.screenshots, name)], check=True)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
