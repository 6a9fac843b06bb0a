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
"""

import os
import statistics
import subprocess
import sys
import tempfile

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


def main():
    explore = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    with tempfile.TemporaryDirectory() as folder, Browser() as driver:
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
