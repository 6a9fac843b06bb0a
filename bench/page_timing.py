#!/usr/bin/python3
"""How long the step-through page of insertion-sort-explore --html takes in
headless Chromium, for the largest page it writes: 1000 values in ascending
order, every value travelling to the front (about half a million steps).

    /usr/bin/python3 bench/page_timing.py build/explore/insertion-sort-explore [ROUNDS]

For each shape it prints the page's size and, as the median of ROUNDS fresh
loads (default 9), the time from the start of the load to the end of its
load event when opened at #step=T (its last step), and the time the page's
page takes from a key to the frame that shows the last step (End), the first
(Home), and one step back across a pass (which replays the passes before it
from the input).

Then, on the worked example's page with its input panel, at 1280x720, whether
the page's cost follows the screen rather than the input: the time from a
click on Sort to the second frame after it, and from End to the second frame
after it, for the 12 values of the worked example and for 1000 (ascending,
every value travelling to the front), each the median of 10 rounds taken in
turn in one session, and the ratio of 1000 to 12. It prints nproc and the
load average beside them.
"""

import contextlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "page"))
from browser import Browser  # noqa: E402

# The time from a key to the frame that shows its result: the page's handler,
# then style, layout and paint, which the second animation frame waits for.
KEY = """
const [key, done] = arguments;
const start = performance.now();
document.dispatchEvent(new KeyboardEvent("keydown", {key: key, bubbles: true}));
requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
"""


# From the click on Sort to the second frame after it: the module's sort, the
# page's load() and its first drawing, then style, layout and paint.
SORT = """
const [text, done] = arguments;
document.getElementById("values-field").value = text;
const start = performance.now();
document.getElementById("sort-button").click();
requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
"""

WORKED_EXAMPLE = "7 3 12 3 9 1 7 10 5 12 2 8"
ASCENDING = " ".join(str(v) for v in range(1, 1001))


@contextlib.contextmanager
def worked_page(explore, folder):
    """A browser at 1280x720 on the worked example's page (written into
    `folder` by --html), once the page's input panel has started."""
    page = os.path.join(folder, "worked.html")
    subprocess.run([explore, "--html", page, "--"] + WORKED_EXAMPLE.split(), check=True,
                   stdout=subprocess.DEVNULL)
    with Browser(width=1280, height=720) as driver:
        driver.get("file://" + page)
        while driver.execute_script("return document.documentElement.dataset.panel") is None:
            time.sleep(0.01)
        if driver.execute_script("return document.documentElement.dataset.panel") != "ready":
            raise SystemExit("the page's input panel did not start")
        yield driver


def cost_follows_the_screen(explore, folder):
    med = statistics.median
    with worked_page(explore, folder) as driver:
        times = {(n, what): [] for n in (12, 1000) for what in ("Sort", "End")}
        for _ in range(10):
            for n, values in ((12, WORKED_EXAMPLE), (1000, ASCENDING)):
                times[n, "Sort"].append(driver.execute_async_script(SORT, values))
                times[n, "End"].append(driver.execute_async_script(KEY, "End"))
        steps = driver.execute_script("return document.getElementById('position').textContent")
    cores = os.cpu_count()
    load = ", ".join(f"{x:.2f}" for x in os.getloadavg())
    print(f"\nThe cost of what is on the screen, worked example's page at 1280x720 "
          f"(ms, median of 10; nproc {cores}, load average {load}):")
    print(f"{'':36} {'12 values':>10} {'1000 values':>12} {'ratio':>6}")
    for what, said in (("Sort", "click on Sort to the second frame"), ("End", "End to the second frame")):
        twelve, thousand = med(times[12, what]), med(times[1000, what])
        print(f"{said:36} {twelve:10.1f} {thousand:12.1f} {thousand / twelve:6.2f}")
    print(f"(1000 ascending values: {steps.split()[-1]} steps)")


def main():
    explore = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    with tempfile.TemporaryDirectory() as folder:
        shapes(explore, rounds, folder)
        cost_follows_the_screen(explore, folder)


def shapes(explore, rounds, folder):
    with Browser() as driver:
        print(f"{'page':28} {'bytes':>8} {'steps':>7} {'open at end':>12} {'End':>7} "
              f"{'Home':>7} {'back a pass':>12}   (ms, median of {rounds})")
        for shape in ("ascending", "random", "descending"):
            page = os.path.join(folder, shape + ".html")
            subprocess.run([explore, "--no-trace", "--html", page, "--size", "1000", "--shape",
                            shape, "--seed", "1"], check=True, stdout=subprocess.DEVNULL)
            opened, ends, homes, backs = [], [], [], []
            steps = 0
            for _ in range(rounds):
                driver.get("about:blank")
                driver.get(f"file://{page}#step=999999999")
                timing = driver.execute_script(
                    "const n = performance.getEntriesByType('navigation')[0];"
                    "return [n.loadEventEnd, document.getElementById('position').textContent];")
                opened.append(timing[0])
                steps = int(timing[1].split()[-1])
                homes.append(driver.execute_async_script(KEY, "Home"))
                ends.append(driver.execute_async_script(KEY, "End"))
                driver.execute_async_script(KEY, "PageUp")  # the last pass's first step
                backs.append(driver.execute_async_script(KEY, "ArrowLeft"))
            med = statistics.median
            print(f"--size 1000 --shape {shape:10} {os.path.getsize(page):8} {steps:7} "
                  f"{med(opened):12.1f} {med(ends):7.1f} {med(homes):7.1f} {med(backs):12.1f}")


if __name__ == "__main__":
    main()
