#!/usr/bin/python3
"""The step-through page's doubling experiment in headless Chromium: sweeps
asked for through the address and through the fields, each checked against
what the built program prints for the same request (its --sweep table, its
--csv and its --svg picture, run here), Stop, the CSV download, refused
requests, and a page written without the module.

    /usr/bin/python3 experiment_test.py --explore PATH --axe axe.min.js \\
        --cmake PATH --embed embed.cmake --page-html page.html --scripts A|B
        --styles C|D [--chromium PATH] [--chromedriver PATH]
        [--screenshots FOLDER]
"""

import base64
import os
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree
from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import (PROGRAM, WATCH_POLICY, PageCase, axe_violations,  # noqa: E402
                     browser_test_settings, page_without_module, refusal as program_ends)

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

settings = None  # the command line, read in main()
SVG = "{http://www.w3.org/2000/svg}"

# What the experiment shows, read off its elements.
READ_EXPERIMENT = """
const $ = (id) => document.getElementById(id);
const picture = $("sweep-picture").querySelector("svg");
return {
  status: $("sweep-status").textContent, message: $("sweep-message").textContent,
  heading: $("sweep-heading").textContent, command: $("sweep-command").value,
  progress: Number($("sweep-progress").value), now: $("sweep-now").textContent,
  running: !$("sweep-stop").disabled, runnable: !$("sweep-run").disabled,
  invalid: [...document.querySelectorAll("#experiment [aria-invalid=true]")].map((e) => e.id),
  blocks: [...document.querySelectorAll("#sweep-tables tbody")].map((body) => ({
    title: body.querySelector("th.shape").textContent,
    rows: [...body.rows].slice(1).map((row) => [...row.cells].map((cell) => cell.textContent)),
  })),
  columns: [...document.querySelectorAll("#sweep-tables thead tr:last-child th")].map(
    (th) => th.textContent),
  picture: picture ? new XMLSerializer().serializeToString(picture) : null,
  csvName: $("sweep-csv").download,
  hash: location.hash,
};
"""


# Where the experiment's parts stand and how large they are drawn: the page's
# and the table's box's overflow, the picture's labels (12 of its units) and
# the table's text in px, the shape titles' right edges beside the box's,
# which parts of the step-through are on screen, and the ratio column.
READ_LAYOUT = """
const $ = (id) => document.getElementById(id);
const page = document.documentElement, box = $("sweep-tables"), svg = $("sweep-picture").querySelector("svg");
const shown = (e) => e !== null && e.getClientRects().length > 0;
const picture = svg.getBoundingClientRect();
const label = [...svg.querySelectorAll("text")].find((t) => !t.hasAttribute("font-size"));
const weight = (e) => getComputedStyle(e).fontWeight;
return {
  page: page.scrollWidth - page.clientWidth, box: box.scrollWidth - box.clientWidth,
  width: page.clientWidth, height: innerHeight,
  pictureBox: $("sweep-picture").getBoundingClientRect().right,
  picture: [picture.top, picture.bottom],
  labelPx: parseFloat(getComputedStyle(label).fontSize) * picture.width / svg.viewBox.baseVal.width,
  tablePx: parseFloat(getComputedStyle(box.querySelector("td")).fontSize),
  note: shown($("sweep-picture-note")),
  boxSides: [box.getBoundingClientRect().left, box.getBoundingClientRect().right],
  titles: [...box.querySelectorAll("th.shape span")].map((t) => t.getBoundingClientRect())
    .map((r) => [r.left, r.right]),
  stepThrough: ["now", "code", "pass-list", "first", "play"].filter((id) => shown($(id))),
  ratioWeights: [...new Set([...box.querySelectorAll("tbody td.ratio")].map(weight))],
  otherWeights: [...new Set([...box.querySelectorAll("tbody td:not(.ratio)")].map(weight))],
};
"""


def sweep(args):
    """The program's output for --sweep with these options."""
    return subprocess.run([settings.explore] + args, capture_output=True, text=True, check=True)


def options(request):
    """The options of a request as the terminal takes them."""
    args = ["--sweep", request["range"], "--shape", request["shape"], "--repeat",
            request["repeat"], "--seed", request["seed"]]
    if request.get("order", "largest-first") != "largest-first":
        args += ["--order", request["order"]]
    return args


def command_of(request):
    """The command line the page shows for a request: its options, the seed
    only where a shape draws with it."""
    args = options(request)
    seeded = request["shape"] in ("random", "few", "all")
    return " ".join([PROGRAM] + [a for k, a in enumerate(args)
                                 if seeded or "--seed" not in args[max(k - 1, 0):k + 1]])


def refusal(args):
    """The first line of the program's error for these options, without its name."""
    status, line = program_ends(settings.explore, args)
    assert status == 2, line
    return line


def table_of(text):
    """The program's table: its heading lines, and each block's title and
    rows of cells (the table side by side, as for sizes below 16384)."""
    lines = text.splitlines()
    blank = lines.index("")
    heading, blocks = lines[:blank], []
    for line in lines[blank + 1:]:
        if re.match(r"^[a-z]+: ", line):
            blocks.append({"title": line, "rows": []})
        elif line and re.match(r"^ *\d", line):
            blocks[-1]["rows"].append(line.split())
    return heading, blocks


def picture_numbers(svg_text):
    """What the growth picture says in numbers and words: every text in
    order, and each series' shape, expectation line and markers, and the
    reference lines, as their attributes give them."""
    root = ElementTree.fromstring(svg_text)
    texts = ["".join(t.itertext()) for t in root.iter(SVG + "text")]
    series = []
    for group in root.iter(SVG + "g"):
        if group.get("class") != "series":
            continue
        line = [p for p in group.iter(SVG + "polyline") if p.get("class") == "expected"]
        series.append({
            "shape": group.get("data-shape"), "marker": group.get("data-marker"),
            "expected": [p.get("points") for p in line],
            "means": [(m.get("data-n"), m.get("data-compares"), m.get("transform"))
                      for m in group.iter(SVG + "path") if m.get("class") == "mean"],
        })
    references = [(p.get("data-reference"), p.get("points")) for p in root.iter(SVG + "polyline")
                  if p.get("class") == "reference"]
    return {"size": (root.get("width"), root.get("height"), root.get("viewBox")),
            "texts": texts, "series": series, "references": references}


class ExperimentTest(PageCase):
    @classmethod
    def setUpClass(cls):
        cls.start(settings, "experiment-test-")
        cls.downloads = os.path.join(cls.folder.name, "downloads")
        os.mkdir(cls.downloads)
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": WATCH_POLICY})
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.downloads})
        cls.page = os.path.join(cls.folder.name, "worked.html")
        subprocess.run([settings.explore, "--no-trace", "--html", cls.page, "--", "7", "3", "12",
                        "3", "9", "1", "7", "10", "5", "12", "2", "8"], check=True,
                       capture_output=True)

    def tearDown(self):
        super().tearDown()
        self.assertEqual([[], []], self.driver.execute_script(
            "return [window.policyViolations,"
            " performance.getEntriesByType('resource').map((entry) => entry.name)];"))

    # ---- helpers ----
    def open(self, address="", page=None):
        """The page loaded afresh at `address` (a fragment), its experiment
        open and its module started."""
        self.driver.get("about:blank")
        self.driver.get("file://" + (page or self.page) + address)
        details = self.driver.find_element(By.ID, "experiment-details")
        if details.get_attribute("open") is None:
            self.driver.find_element(By.CSS_SELECTOR, "#experiment-details summary").click()
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return document.documentElement.dataset.experiment === 'ready'"))

    def shown(self):
        return self.driver.execute_script(READ_EXPERIMENT)

    def finished(self, timeout=120):
        """What the experiment shows once it has stopped running."""
        WebDriverWait(self.driver, timeout, poll_frequency=0.05).until(
            lambda d: not self.shown()["running"], "the sweep to end")
        return self.shown()

    def fill(self, request):
        for name in ("from", "to", "repeat", "seed"):
            field = self.driver.find_element(By.ID, "sweep-" + name)
            field.clear()
            field.send_keys(request[name])
        for name in ("shape", "order"):
            self.driver.execute_script(
                "document.getElementById(arguments[0]).value = arguments[1];", "sweep-" + name,
                request.get(name, "largest-first"))

    def run_by_the_fields(self, request):
        self.fill(request)
        self.driver.find_element(By.ID, "sweep-run").click()
        return self.finished()

    def frames(self, count):
        """Waits for `count` frames and a slice's turn after them: whatever
        the page was to do by then, it has done."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; let left = arguments[0];"
            "const channel = new MessageChannel(); channel.port1.onmessage = () => done();"
            "const frame = () => (--left > 0 ? requestAnimationFrame(frame)"
            "  : channel.port2.postMessage(null)); requestAnimationFrame(frame);", count)

    def expect_the_programs(self, request, shown):
        """The page shows what the program prints for the request: the
        heading, every block's title and every row's cells as the table has
        them, every figure as the CSV has it, and the picture's numbers."""
        args = options(request)
        heading, blocks = table_of(sweep(args).stdout)
        self.assertEqual("\n".join(heading), shown["heading"])
        self.assertEqual(["n", "fewest", "mean", "expected", "most", "ratio", "fewest", "mean",
                          "expected", "most"], shown["columns"])
        self.assertEqual(blocks, shown["blocks"])
        csv = sweep(args + ["--csv"]).stdout.splitlines()[1:]
        rows = [(block["title"], row) for block in shown["blocks"] for row in block["rows"]]
        self.assertEqual(len(csv), len(rows))
        for line, (title, row) in zip(csv, rows):
            fields = line.split(",")
            self.assertTrue(title.startswith(fields[0] + ": "), (title, line))
            self.assertEqual([fields[1], request["repeat"]], [row[0], fields[2]])
            # compares: fewest, mean, most; swaps: fewest, mean, most; the expectations.
            self.assertEqual(fields[3:9], [row[1], row[2], row[4], row[6], row[7], row[9]])
            self.assertEqual(fields[9:11], [row[3], row[8]])
        self.assertEqual(picture_numbers(sweep(args + ["--svg", "-"]).stdout),
                         picture_numbers(shown["picture"]))
        self.assertEqual(command_of(request), shown["command"])

    def expect_the_address_kept(self, address):
        """Once the input panel has started, and as the step-through moves,
        the address still names the sweep as `address` does."""
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return document.documentElement.dataset.panel"), "the panel to start")
        self.assertEqual(address + "&step=0", self.shown()["hash"])
        self.driver.find_element(By.ID, "forward").click()
        WebDriverWait(self.driver, 20).until(
            lambda d: self.shown()["hash"].endswith("&step=1"), "the step in the address")
        self.assertEqual(address + "&step=1", self.shown()["hash"])

    # ---- the tests ----
    REQUESTS = {
        "one shape": {"from": "8", "to": "512", "shape": "few", "repeat": "5", "seed": "3"},
        "all shapes": {"from": "1", "to": "256", "shape": "all", "repeat": "4", "seed": "7"},
        "all shapes, smallest first": {"from": "2", "to": "128", "shape": "all", "repeat": "3",
                                       "seed": "11", "order": "smallest-first"},
        "one size": {"from": "100", "to": "100", "shape": "random", "repeat": "20",
                     "seed": "4294967295"},
        "the most draws the page makes": {"from": "1", "to": "16", "shape": "random",
                                          "repeat": "1000", "seed": "0"},
    }

    @staticmethod
    def with_range(request):
        return dict(request, range=request["from"] + ".." + request["to"])

    def test_the_address_runs_the_programs_sweep(self):
        for name, request in self.REQUESTS.items():
            with self.subTest(request=name):
                request = self.with_range(request)
                address = ("#sweep=" + request["range"] + "&shape=" + request["shape"] +
                           "&repeat=" + request["repeat"] + "&seed=" + request["seed"])
                if "order" in request:
                    address += "&order=" + request["order"]
                self.open(address)
                shown = self.finished()
                self.assertTrue(shown["status"].startswith("Done: "), shown["status"])
                self.assertEqual(1.0, shown["progress"])
                self.expect_the_programs(request, shown)
                self.expect_the_address_kept(address)
        with self.subTest(request="beside values the step-through plays"):
            self.open("#values=5,3,9&sweep=8..16&shape=equal&repeat=1&seed=3")
            self.finished()
            self.expect_the_address_kept("#sweep=8..16&values=5,3,9&shape=equal&repeat=1&seed=3")
        with self.subTest(request="no repeat: --sweep's default"):
            self.open("#sweep=8..64&shape=all&seed=3")
            shown = self.finished()
            heading, blocks = table_of(sweep(["--sweep", "8..64", "--shape", "all", "--seed",
                                              "3"]).stdout)
            self.assertEqual(("\n".join(heading), blocks), (shown["heading"], shown["blocks"]))
        with self.subTest(request="a plus, as the program takes it"):
            self.open("#sweep=+8..%2B16&shape=random&repeat=2&seed=1")
            shown = self.finished()
            heading, blocks = table_of(sweep(["--sweep", "+8..+16", "--shape", "random",
                                              "--repeat", "2", "--seed", "1"]).stdout)
            self.assertEqual(("\n".join(heading), blocks), (shown["heading"], shown["blocks"]))
        with self.subTest(request="the address changed by hand"):
            self.driver.execute_script("location.hash = arguments[0]",
                                       "sweep=16..64&shape=ascending&repeat=2&seed=5")
            WebDriverWait(self.driver, 20).until(
                lambda d: "--sweep 16..64" in self.shown()["command"])
            self.expect_the_programs({"range": "16..64", "shape": "ascending", "repeat": "2",
                                      "seed": "5"}, self.finished())

    def test_the_fields_run_the_programs_sweep(self):
        self.open()
        for name, request in self.REQUESTS.items():
            with self.subTest(request=name):
                shown = self.run_by_the_fields(request)
                request = self.with_range(request)
                self.expect_the_programs(request, shown)
                # The address names it, as a link would.
                address = ("#sweep=" + request["range"] + "&shape=" + request["shape"] +
                           "&repeat=" + request["repeat"] + "&seed=" + request["seed"] +
                           ("&order=" + request["order"] if "order" in request else ""))
                self.assertEqual(address + "&step=0", shown["hash"])
        with self.subTest(request="a new seed"):
            request = dict(self.REQUESTS["one shape"])
            self.fill(request)
            self.driver.find_element(By.ID, "sweep-new-seed").click()
            seed = self.driver.find_element(By.ID, "sweep-seed").get_attribute("value")
            self.assertTrue(seed.isdigit() and seed != request["seed"], seed)
            self.driver.find_element(By.ID, "sweep-run").click()
            self.expect_the_programs(self.with_range(dict(request, seed=seed)), self.finished())
        self.assertEqual([], axe_violations(self.driver, self.axe))

    def test_a_refused_request_gets_the_programs_message(self):
        self.open()
        done = self.run_by_the_fields(self.REQUESTS["one shape"])
        good = {"from": "8", "to": "64", "shape": "all", "repeat": "10", "seed": "7"}
        cases = [
            ("to below from", dict(good, **{"from": "64", "to": "8"}), ["sweep-from", "sweep-to"]),
            ("past 65535", dict(good, to="65536"), ["sweep-from", "sweep-to"]),
            ("no range", dict(good, **{"from": "eight", "to": ""}), ["sweep-from", "sweep-to"]),
            ("no draws", dict(good, repeat="0"), ["sweep-repeat"]),
            ("a seed that is not one", dict(good, seed="x7"), ["sweep-seed"]),
            ("a seed past 32 bits", dict(good, seed="4294967296"), ["sweep-seed"]),
        ]
        for name, request, invalid in cases:
            with self.subTest(request=name):
                shown = self.run_by_the_fields(request)
                to = request["to"]
                args = options(dict(request, range=request["from"] + (".." + to if to else "")))
                self.assertEqual(refusal(args), shown["message"])
                self.assertEqual(invalid, shown["invalid"])
                # What was shown stays.
                self.assertEqual(done["blocks"], shown["blocks"])
                self.assertEqual(done["command"], shown["command"])
        with self.subTest(request="more draws than the page makes"):
            shown = self.run_by_the_fields(dict(good, repeat="1001"))
            self.assertEqual("'1001' (--repeat) is more than 1000, the most draws per size the "
                             "page makes", shown["message"])
            self.assertEqual(["sweep-repeat"], shown["invalid"])
        self.assertEqual([], axe_violations(self.driver, self.axe))
        for name, address, args, invalid in [
            ("a shape that is not one", "#sweep=8..64&shape=circle&repeat=2&seed=1",
             ["--sweep", "8..64", "--shape", "circle"], ["sweep-shape"]),
            ("an order that is not one", "#sweep=8..64&shape=all&repeat=2&seed=1&order=backwards",
             ["--sweep", "8..64", "--order", "backwards"], ["sweep-order"]),
            ("a range that is not one", "#sweep=" + quote("8 to 64") + "&shape=all",
             ["--sweep", "8 to 64"], ["sweep-from", "sweep-to"]),
            # Quoted as typed, not as the fields hold it.
            ("a range cut short", "#sweep=1..&shape=all", ["--sweep", "1.."],
             ["sweep-from", "sweep-to"]),
        ]:
            with self.subTest(address=name):
                self.open(address)
                WebDriverWait(self.driver, 20).until(lambda d: self.shown()["message"])
                self.assertEqual(refusal(args), self.shown()["message"])
                self.assertEqual(invalid, self.shown()["invalid"])
        # A good request clears the message.
        shown = self.run_by_the_fields(good)
        self.assertEqual(("", []), (shown["message"], shown["invalid"]))

    def test_stop_keeps_the_rows_done_and_the_page_goes_on(self):
        self.open()
        # Hours of work: 10 draws of up to 65535 ascending values.
        request = {"from": "8", "to": "65535", "shape": "ascending", "repeat": "10", "seed": "1"}
        self.fill(request)
        self.driver.find_element(By.ID, "sweep-run").click()
        # Once six sizes are done: a title row and six.
        WebDriverWait(self.driver, 60, poll_frequency=0.02).until(lambda d: d.execute_script(
            "return document.querySelectorAll('#sweep-tables tbody tr').length") >= 1 + 6)
        self.assertTrue(self.shown()["running"])
        self.driver.find_element(By.ID, "sweep-stop").click()
        stopped = self.shown()
        self.assertFalse(stopped["running"])
        self.assertTrue(stopped["runnable"])
        self.assertLess(stopped["progress"], 1)
        self.assertTrue(stopped["status"].startswith("Stopped"), stopped["status"])
        # Nothing more is done once Stop is pressed.
        self.frames(10)
        self.assertEqual(stopped, self.shown())
        # The rows done are the program's first rows of that sweep.
        rows = [row for block in stopped["blocks"] for row in block["rows"]]
        self.assertGreaterEqual(len(rows), 6)
        last = rows[-1][0]
        csv = sweep(["--sweep", "8.." + last, "--shape", "ascending", "--repeat", "10",
                     "--csv"]).stdout.splitlines()[1:]
        self.assertEqual([line.split(",")[1] for line in csv], [row[0] for row in rows])
        self.assertEqual([line.split(",")[3] for line in csv], [row[1] for row in rows])
        self.assertEqual(len(rows), len(picture_numbers(stopped["picture"])["series"][0]["means"]))
        # The page goes on: the step-through steps, and another sweep runs.
        position = self.driver.find_element(By.ID, "position").text
        self.driver.find_element(By.ID, "forward").click()
        self.assertNotEqual(position, self.driver.find_element(By.ID, "position").text)
        small = {"from": "4", "to": "32", "shape": "all", "repeat": "2", "seed": "9"}
        self.expect_the_programs(self.with_range(small), self.run_by_the_fields(small))

    def test_a_hidden_page_goes_on_with_its_sweep(self):
        """Its frames show the sweep as it runs, but a page in a tab behind
        another draws none: the sweep ends all the same."""
        self.open()
        request = {"from": "8", "to": "4096", "shape": "ascending", "repeat": "200", "seed": "2"}
        self.fill(request)
        self.driver.find_element(By.ID, "sweep-run").click()
        opened = set(self.driver.window_handles)
        self.driver.execute_script("window.open('about:blank')")
        try:
            self.assertEqual("hidden", self.driver.execute_script("return document.visibilityState"))
            shown = self.finished()
            self.assertEqual("hidden", self.driver.execute_script("return document.visibilityState"))
        finally:
            page = self.driver.current_window_handle
            for handle in set(self.driver.window_handles) - opened:
                self.driver.switch_to.window(handle)
                self.driver.close()
            self.driver.switch_to.window(page)
        self.assertTrue(shown["status"].startswith("Done: "), shown["status"])
        self.expect_the_programs(self.with_range(request), shown)

    def test_a_link_to_a_long_or_stopped_sweep_waits_for_run(self):
        """A link runs its sweep at once only where the work is estimated at
        under 2 s: each draw's exact expected compares (the program's CSV)
        and its n values, at 10^9 a second. Else, and for a sweep stopped
        (&stopped, which Stop writes), it shows the request and the estimate
        and waits for Run."""
        def estimate(request):
            csv = sweep(options(dict(request, repeat="1")) + ["--csv"]).stdout.splitlines()[1:]
            work = sum(float(line.split(",")[9]) + int(line.split(",")[1]) for line in csv)
            return work * int(request["repeat"]) / 1e9

        def waiting(request, stopped=""):
            status = self.shown()["status"]
            said = re.fullmatch("The link asks for (.*): about (\\d+) s of work on a laptop, so it "
                                "waits for Run.", status)
            self.assertIsNotNone(said, status)
            self.assertEqual(command_of(request) + stopped, said.group(1))
            self.assertLess(abs(int(said.group(2)) - estimate(request)),
                            0.5 + 0.1 * estimate(request), status)
            shown = self.shown()
            self.assertEqual((False, [], True), (shown["running"], shown["blocks"],
                                                 not self.driver.find_element(
                                                     By.ID, "sweep-results").is_displayed()))

        def address(request):
            return ("#sweep=" + request["range"] + "&shape=" + request["shape"] + "&repeat=" +
                    request["repeat"] + "&seed=" + request["seed"] +
                    ("&order=" + request["order"] if "order" in request else ""))

        cases = [
            # The request, and whether its link waits.
            ({"range": "8..32768", "shape": "random", "repeat": "4", "seed": "1"}, False),
            ({"range": "8..32768", "shape": "random", "repeat": "7", "seed": "1"}, True),
            ({"range": "8..65535", "shape": "all", "repeat": "10", "seed": "7"}, True),
            # Descending: the best case largest first, the worst smallest first.
            ({"range": "8..32768", "shape": "descending", "repeat": "1000", "seed": "1"}, False),
            ({"range": "8..32768", "shape": "descending", "repeat": "1000", "seed": "1",
              "order": "smallest-first"}, True),
        ]
        for request, waits in cases:
            with self.subTest(request=address(request)):
                self.assertEqual(waits, estimate(request) > 2)
                self.open(address(request))
                if waits:
                    self.frames(5)
                    waiting(request)
                else:
                    self.assertTrue(self.finished()["status"].startswith("Done: "))
        # Run starts it; Stop writes &stopped, and the stopped link waits.
        request = cases[2][0]
        self.open(address(request))
        self.driver.find_element(By.ID, "sweep-run").click()
        WebDriverWait(self.driver, 60, poll_frequency=0.02).until(lambda d: d.execute_script(
            "return document.querySelectorAll('#sweep-tables tbody tr').length") >= 1 + 3)
        self.assertEqual(address(request) + "&step=0", self.shown()["hash"])
        self.driver.find_element(By.ID, "sweep-stop").click()
        self.assertEqual(address(request) + "&stopped&step=0", self.shown()["hash"])
        self.open(address(request) + "&stopped&step=0")
        self.frames(5)
        waiting(request, ", stopped before its end")
        # A short sweep stopped waits too; run, its link loses &stopped.
        self.open("#sweep=8..16&shape=all&repeat=1&seed=1&stopped")
        self.frames(5)
        self.assertEqual("The link asks for insertion-sort-explore --sweep 8..16 --shape all "
                         "--repeat 1 --seed 1, stopped before its end: less than 1 s of work "
                         "on a laptop, so it waits for Run.", self.shown()["status"])
        self.driver.find_element(By.ID, "sweep-run").click()
        self.expect_the_programs({"range": "8..16", "shape": "all", "repeat": "1", "seed": "1"},
                                 self.finished())
        self.assertEqual("#sweep=8..16&shape=all&repeat=1&seed=1&step=0", self.shown()["hash"])

    def test_the_ratio_and_the_shapes_say_what_they_mean(self):
        """(2n)² / n² = 4 said once, beside the ratio column, which stands
        out; each shape's choice names its case for the order, as the
        program's counts show it: n - 1 compares the best, n(n - 1)/2 the
        worst, and random draws the average."""
        self.open("#sweep=8..64&shape=all&repeat=2&seed=3")
        self.finished()
        note = self.driver.execute_script(
            "const t = document.getElementById('sweep-tables');"
            "return [t.previousElementSibling.id, t.previousElementSibling.textContent,"
            " document.body.innerText.split('(2n)\u00b2 / n\u00b2 = 4').length - 1];")
        self.assertEqual("sweep-ratio", note[0])
        self.assertIn("(2n)\u00b2 / n\u00b2 = 4: the ratio is near 4", note[1])
        self.assertEqual(1, note[2])
        layout = self.driver.execute_script(READ_LAYOUT)
        self.assertEqual((["700"], ["400"]), (layout["ratioWeights"], layout["otherWeights"]))
        self.assertEqual(["ratio"], self.driver.execute_script(
            "return [...document.querySelectorAll('#sweep-tables thead .ratio')]"
            ".map((th) => th.textContent);"))
        for order in ("largest-first", "smallest-first"):
            with self.subTest(order=order):
                self.driver.execute_script(
                    "const field = document.getElementById('sweep-order');"
                    "field.value = arguments[0]; field.dispatchEvent(new Event('change'));", order)
                heading, blocks = table_of(sweep(["--sweep", "16..16", "--shape", "all",
                                                  "--repeat", "1", "--order", order]).stdout)
                expected = []
                for block in blocks:
                    shape, mean = block["title"].split(":")[0], float(block["rows"][0][2])
                    case = {15: " (best case)", 120: " (worst case)"}.get(mean, "")
                    expected.append(shape + (" (average case)" if shape == "random" else
                                             case if shape != "equal" else ""))
                self.assertEqual(expected + ["all"], self.driver.execute_script(
                    "return [...document.getElementById('sweep-shape').options]"
                    ".map((o) => o.textContent);"))

    def test_presented_the_experiment_fills_the_view(self):
        """With &present and the experiment open, its picture fills the view
        (labels of 16 px at 1280x720), the table is large with the ratio
        column standing out, the step-through folds away and its keys do
        not step it; Present again brings the step-through back."""
        address = "#sweep=8..1024&shape=all&repeat=10&seed=7&present"
        try:
            for width, height, label, text in ((1280, 720, 16, 20), (1024, 768, 12.5, 17)):
                with self.subTest(size=f"{width}x{height}"):
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
                    self.open(address)
                    self.finished()
                    self.until(lambda d: d.execute_script(READ_LAYOUT)["picture"][0] >= -1,
                               "the picture in view")
                    layout = self.driver.execute_script(READ_LAYOUT)
                    self.assertGreaterEqual(layout["labelPx"], label)
                    self.assertGreaterEqual(layout["tablePx"], text)
                    top, bottom = layout["picture"]
                    self.assertTrue(-1 <= top and bottom <= height + 1, layout["picture"])
                    self.assertEqual([], layout["stepThrough"])
                    self.assertEqual((["700"], ["400"]),
                                     (layout["ratioWeights"], layout["otherWeights"]))
                    if settings.screenshots:
                        self.screenshot(f"experiment-presented-{width}x{height}.png")
                    position = self.driver.find_element(By.ID, "position").get_attribute(
                        "textContent")
                    self.driver.switch_to.active_element.send_keys(Keys.PAGE_DOWN)
                    self.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
                    self.frames(2)
                    self.assertEqual(position, self.driver.find_element(
                        By.ID, "position").get_attribute("textContent"))
            self.driver.execute_script("document.getElementById('present').click()")
            self.until(lambda d: "now" in d.execute_script(READ_LAYOUT)["stepThrough"],
                       "the step-through back")
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def screenshot(self, name):
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
        with open(os.path.join(settings.screenshots, name), "wb") as out:
            out.write(base64.b64decode(shot["data"]))

    def test_the_csv_download_is_the_programs_csv(self):
        self.open("#sweep=8..64&shape=all&repeat=3&seed=5&order=smallest-first")
        shown = self.finished()
        self.assertEqual("sweep-8-64-all.csv", shown["csvName"])
        target = os.path.join(self.downloads, shown["csvName"])
        self.driver.find_element(By.ID, "sweep-csv").click()
        WebDriverWait(self.driver, 20, poll_frequency=0.05).until(
            lambda d: os.path.exists(target) and os.path.getsize(target) > 0)
        with open(target, "rb") as got:
            self.assertEqual(subprocess.run(
                [settings.explore, "--sweep", "8..64", "--shape", "all", "--repeat", "3",
                 "--seed", "5", "--order", "smallest-first", "--csv"], capture_output=True,
                check=True).stdout, got.read())
        os.remove(target)

    def test_it_reads_in_a_room_and_on_a_phone(self):
        address = "#sweep=8..8192&shape=all&repeat=10&seed=7"
        for width, height in ((1280, 720), (1024, 768), (375, 667)):
            with self.subTest(size=f"{width}x{height}"):
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1,
                    "mobile": width < 600})
                self.open(address)
                self.finished()
                phone = width < 600
                fit = self.driver.execute_script(READ_LAYOUT)
                # Nothing scrolls sideways but, on a phone, the table and the
                # picture in their boxes.
                self.assertEqual(0, fit["page"])
                self.assertLessEqual(fit["pictureBox"], fit["width"])
                self.assertEqual(phone, fit["box"] > 0)
                # The picture's words are drawn at least 12 px high; on a
                # phone, at its own size, and the page says it scrolls.
                self.assertGreaterEqual(fit["labelPx"], 12 if phone else 11)
                self.assertEqual(phone, fit["note"])
                # The shape's titles are not cut by the table's box, whichever
                # way it is scrolled.
                for scrolled in (0, 10000):
                    self.driver.execute_script(
                        "document.getElementById('sweep-tables').scrollLeft = arguments[0]", scrolled)
                    fit = self.driver.execute_script(READ_LAYOUT)
                    left, right = fit["boxSides"]
                    for title in fit["titles"]:
                        self.assertTrue(left - 0.5 <= title[0] and title[1] <= right + 0.5,
                                        (scrolled, title, fit["boxSides"]))
                if settings.screenshots:
                    self.driver.execute_script("document.getElementById('experiment').scrollIntoView()")
                    shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
                    path = os.path.join(settings.screenshots, f"experiment-{width}x{height}.png")
                    with open(path, "wb") as out:
                        out.write(base64.b64decode(shot["data"]))
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.open("#sweep=1..64&shape=all&repeat=2&seed=3")
                self.finished()
                self.assertEqual([], axe_violations(self.driver, self.axe))
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_a_page_without_the_module_says_the_experiment_needs_it(self):
        page = page_without_module(settings, self.folder.name, self.page)
        self.driver.get("about:blank")
        self.driver.get("file://" + page + "#sweep=8..64&shape=all&repeat=2&seed=1")
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        note = self.driver.find_element(By.ID, "experiment-missing")
        self.assertTrue(note.is_displayed())
        self.assertIn("runs in the page's WebAssembly module, which this page was written "
                      "without", note.text)
        self.assertIn("insertion-sort-explore --sweep 8..1024 --shape all", note.text)
        self.assertEqual([], self.driver.find_elements(By.ID, "experiment"))
        self.assertEqual([], self.driver.find_elements(By.ID, "sort-module"))
        self.assertNotIn("@PANEL", self.driver.page_source)
        # The rest works as it does.
        self.assertEqual("step 0 of 62", self.driver.find_element(By.ID, "position").text)
        self.driver.find_element(By.ID, "forward").click()
        self.assertEqual("step 1 of 62", self.driver.find_element(By.ID, "position").text)
        self.assertEqual([], axe_violations(self.driver, self.axe))


def main():
    global settings
    settings, rest = browser_test_settings(__doc__, "a folder for pictures of a finished sweep")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
