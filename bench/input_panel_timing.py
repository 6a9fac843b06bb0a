#!/usr/bin/python3
"""The step-through page's input panel in headless Chromium: how big the page
and its WebAssembly module are, how long the page takes from a click on Sort
with 1000 typed values (ascending, the dearest input: about half a million
steps) to the frame that shows step 0, then End, and how the module's sort of
those values compares with the program's own.

    /usr/bin/python3 bench/input_panel_timing.py build/explore/insertion-sort-explore \\
        build/explore/module/sort_module.wasm [ROUNDS]

Times are medians of ROUNDS (default 15) fresh loads or runs.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "page"))
from browser import Browser  # noqa: E402
# SORT: from the click to the frame that shows its result (the module's
# reading, sort and record, and the page's load(), then style, layout and
# paint); KEY likewise from a key; ASCENDING: 1 to 1000, as typed.
from page_timing import ASCENDING, KEY, SORT, WORKED_EXAMPLE  # noqa: E402

# The module alone: reading, sorting and recording the values, in the page.
MODULE = """
const [text, rounds, done] = arguments;
window.sortModule.start(document.getElementById("sort-module").textContent.trim()).then((m) => {
  const times = [];
  for (let k = 0; k < rounds; ++k) {
    const start = performance.now();
    m.sortValues(text);
    times.push(performance.now() - start);
  }
  done(times);
});
"""


def main():
    explore, module = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    med = statistics.median
    with tempfile.TemporaryDirectory() as folder, Browser(width=1280, height=720) as driver:
        page = os.path.join(folder, "worked.html")
        subprocess.run([explore, "--html", page, "--"] + WORKED_EXAMPLE.split(), check=True,
                       stdout=subprocess.DEVNULL)
        print(f"worked example's page: {os.path.getsize(page)} bytes; "
              f"module alone: {os.path.getsize(module)} bytes")
        clicks, ends = [], []
        for _ in range(rounds):
            driver.get("about:blank")
            driver.get("file://" + page)
            while driver.execute_script("return document.documentElement.dataset.panel") is None:
                time.sleep(0.01)
            clicks.append(driver.execute_async_script(SORT, ASCENDING))
            position = driver.execute_script("return document.getElementById('position').textContent")
            assert position.startswith("step 0 of "), position
            ends.append(driver.execute_async_script(KEY, "End"))
        print(f"Sort on 1000 ascending typed values to step 0 shown: {med(clicks):.1f} ms; "
              f"then End: {med(ends):.1f} ms ({position.split()[-1]} steps)")
        in_module = driver.execute_async_script(MODULE, ASCENDING, rounds)
        print(f"the module's reading, sort and record of them: {med(in_module):.2f} ms")

    # The program, as a user would time it: the same values as operands, the
    # transcript thrown away.
    runs = []
    for _ in range(rounds):
        start = time.perf_counter()
        subprocess.run([explore, "--no-trace"] + ASCENDING.split(), check=True,
                       stdout=subprocess.DEVNULL)
        runs.append((time.perf_counter() - start) * 1000)
    print(f"insertion-sort-explore --no-trace $(seq 1000) > /dev/null: {med(runs):.2f} ms")


if __name__ == "__main__":
    main()
