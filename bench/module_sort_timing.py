#!/usr/bin/python3
"""The page's Sort in its WebAssembly module, through the page's glue, against
a plain JavaScript counted insertion sort keeping the same record of each
pass (bench/module_sort_timing.js), in headless Chromium (on the worked
example's page, its own glue and module) and in Node.js: 100 and 1000 values
(the page plays at most 1000), random, ascending (the worst case: largest
first, every value travels to the front) and descending (already in order).

    taskset -c 12-14 /usr/bin/python3 bench/module_sort_timing.py \\
        build/explore/insertion-sort-explore build/explore/module/sort_module.wasm [ROUNDS]

Each time is the median of ROUNDS (default 15) paired rounds, and the ratio
the median of the rounds' ratios. Prints nproc and the load average.
"""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "page"))
from browser import Browser  # noqa: E402

TIMING = os.path.join(HERE, "module_sort_timing.js")
GLUE = os.path.join(HERE, "..", "explore", "page", "module", "sort_module.js")
WORKED_EXAMPLE = "7 3 12 3 9 1 7 10 5 12 2 8".split()

# Runs timeSorts() in the page, on the page's own glue and module.
IN_PAGE = """
const done = arguments[arguments.length - 1];
const rounds = arguments[0];
window.sortModule.start(document.getElementById("sort-module").textContent.trim())
  .then((api) => done({rows: timeSorts(api, SIZES, rounds, () => performance.now())}));
"""


def chromium(explore, rounds, folder):
    page = os.path.join(folder, "worked.html")
    subprocess.run([explore, "--html", page, "--"] + WORKED_EXAMPLE, check=True,
                   stdout=subprocess.DEVNULL)
    with open(TIMING) as f:
        script = f.read()
    with Browser(width=1280, height=720) as driver:
        driver.set_script_timeout(600)
        driver.get("file://" + page)
        while driver.execute_script("return document.documentElement.dataset.panel") is None:
            time.sleep(0.01)
        version = driver.capabilities.get("browserVersion", "")
        answer = driver.execute_async_script(script + IN_PAGE, rounds)
    rows = answer["rows"]
    print(f"Chromium {version}, medians of {rounds} paired rounds:")
    print(f"{'values':>6}  {'shape':10}  {'module (ms)':>11}  {'plain JS (ms)':>13}  "
          f"{'module / plain':>14}")
    for r in rows:
        print(f"{r['n']:6}  {r['shape']:10}  {r['module']:11.4f}  {r['plain']:13.4f}  "
              f"{r['ratio']:14.2f}")
    print(f"nproc {os.cpu_count()}, load average "
          f"{', '.join(f'{x:.2f}' for x in os.getloadavg())}")


def main():
    explore, module = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    glue = sys.argv[4] if len(sys.argv) > 4 else GLUE
    print(f"affinity: {sorted(os.sched_getaffinity(0))}")
    with tempfile.TemporaryDirectory() as folder:
        chromium(explore, rounds, folder)
    print()
    subprocess.run(["node", TIMING, glue, module, str(rounds)], check=True)


if __name__ == "__main__":
    main()
