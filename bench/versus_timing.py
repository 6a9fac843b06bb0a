#!/usr/bin/python3
"""What a second run beside the first costs the step-through page, in
headless Chromium at 1280x720, on the worked example's page with its input
panel: the time from a click on Sort to the second frame drawn after it,
and from End to the second frame after it, with the panel's "Beside it" at
nothing (one run) and at reversed (the same values the other way round
beside them), for the 12 values of the worked example and for 1000
(ascending, every value travelling to the front, the dearest the page
plays; reversed from largest first, the run beside them is as dear). Each
is the median of 10
rounds taken in turn in one browser session; the ratio is two runs to one.
It prints nproc and the load average beside them.

    /usr/bin/python3 bench/versus_timing.py build/explore/insertion-sort-explore [ROUNDS]
"""

import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_timing import ASCENDING, KEY, SORT, WORKED_EXAMPLE, worked_page  # noqa: E402

BESIDE = "document.getElementById('beside-field').value = arguments[0];"


def main():
    explore = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    with tempfile.TemporaryDirectory() as folder:
        with worked_page(explore, folder) as driver:
            times = {}
            steps = {}
            for _ in range(rounds):
                for n, values in ((12, WORKED_EXAMPLE), (1000, ASCENDING)):
                    for beside in ("", "reversed"):
                        driver.execute_script(BESIDE, beside)
                        times.setdefault((n, beside, "Sort"), []).append(
                            driver.execute_async_script(SORT, values))
                        times.setdefault((n, beside, "End"), []).append(
                            driver.execute_async_script(KEY, "End"))
                        steps[n, beside] = driver.execute_script(
                            "return [document.getElementById('scrubber').max,"
                            " document.getElementById('run-2').hidden]")
    for (n, beside), (last, hidden) in steps.items():
        assert hidden == (beside == ""), (n, beside, hidden)
    med = statistics.median
    cores = os.cpu_count()
    load = ", ".join(f"{x:.2f}" for x in os.getloadavg())
    print(f"Two runs against one, worked example's page at 1280x720 "
          f"(ms, median of {rounds}; nproc {cores}, load average {load}):")
    print(f"{'':36} {'values':>6} {'one run':>8} {'two runs':>9} {'ratio':>6}")
    for what, said in (("Sort", "click on Sort to the second frame"), ("End", "End to the second frame")):
        for n in (12, 1000):
            one, two = med(times[n, "", what]), med(times[n, "reversed", what])
            print(f"{said:36} {n:6} {one:8.1f} {two:9.1f} {two / one:6.2f}")
    print(f"(1000 ascending values: {steps[1000, ''][0]} steps, and beside them reversed, "
          f"{steps[1000, 'reversed'][0]} for the longer run)")


if __name__ == "__main__":
    main()
