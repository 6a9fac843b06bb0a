#!/usr/bin/python3
"""The page's doubling experiment in headless Chromium against the program's
own --sweep: the time of `--sweep 8..8192 --shape all --repeat 10` in the
page (from the click on Run to the table shown, and from opening the page at
the address that names the sweep to its last row), in the module alone (one
go, no slices), and at the terminal (the whole run of the program), one run
of each in turn, and the longest frame
the page drew while it ran, by its Long Animation Frame entries and by the
gaps between animation frames. Also the sizes of the worked example's page
and of the module.

    /usr/bin/python3 bench/experiment_timing.py build/explore/insertion-sort-explore \\
        build/explore/module/sort_module.wasm [ROUNDS]

Times are medians of ROUNDS (default 5) rounds, each a run of the program,
one in the page and one of the sweep alone; the ratios are the medians of
the rounds' ratios. Pin it to three cores, as bench/README.md's figures are:

    taskset -c 12-14 /usr/bin/python3 bench/experiment_timing.py ...
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "page"))
from browser import Browser  # noqa: E402

WORKED_EXAMPLE = ["7", "3", "12", "3", "9", "1", "7", "10", "5", "12", "2", "8"]
SWEEP = ["--sweep", "8..8192", "--shape", "all", "--repeat", "10", "--seed", "7"]

# Watches the page's frames until finish(took) is called, then reports:
# the time taken, the longest gap between animation frames and the longest
# Long Animation Frame entry (Chromium makes one only of a frame over 50
# ms; with `buffered`, those since the page's load too), once the frame
# after it is drawn. whenDone(then) calls `then` as soon as the status says
# the sweep is done.
WATCH = """
const done = arguments[arguments.length - 1];
const status = document.getElementById("sweep-status");
const long = [];
const watch = new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) {
    long.push(entry.duration);
  }
});
watch.observe({type: "long-animation-frame", buffered: %s});
const frames = [];
let running = true;
const frame = (now) => {
  frames.push(now);
  if (running) {
    requestAnimationFrame(frame);
  }
};
requestAnimationFrame(frame);
const finish = (took) => {
  running = false;
  requestAnimationFrame(() => setTimeout(() => {
    watch.disconnect();
    let gap = 0;
    for (let k = 1; k < frames.length; ++k) {
      gap = Math.max(gap, frames[k] - frames[k - 1]);
    }
    done({took: took, gap: gap, longest: Math.max(0, ...long)});
  }, 0));
};
const whenDone = (then) => {
  new MutationObserver((changes, observer) => {
    if (status.textContent.startsWith("Done")) {
      observer.disconnect();
      then();
    }
  }).observe(status, {childList: true, characterData: true, subtree: true});
};
"""

# From the click on Run to the status that says it is done (set once the
# last rows are shown), watching every frame meanwhile.
RUN = WATCH % "false" + """
const $ = (id) => document.getElementById(id);
const fields = {"sweep-from": "8", "sweep-to": "8192", "sweep-shape": "all", "sweep-repeat": "10",
                "sweep-seed": "7", "sweep-order": "largest-first"};
for (const id in fields) {
  $(id).value = fields[id];
}
const start = performance.now();
whenDone(() => finish(performance.now() - start));
$("sweep-run").click();
"""


# Opened at the address that names the sweep: from the start of the page's
# load (performance.now() counts from it) to the status that says it is done,
# and the longest frame meanwhile: the Long Animation Frame entries since the
# load, the gaps between animation frames since the page's load event.
ADDRESS = WATCH % "true" + """
if (status.textContent.startsWith("Done")) {
  finish(null);
} else {
  whenDone(() => finish(performance.now()));
}
"""
ADDRESS_FRAGMENT = "#sweep=8..8192&shape=all&repeat=10&seed=7"


# The module's sweep alone, in one go, as the page runs it but without
# slices or drawing: what the page's time is made of.
ALONE = """
const done = arguments[arguments.length - 1];
window.sortModule.instance(document.getElementById("sort-module").textContent.trim())
    .then((instance) => {
  const m = instance.exports;
  m._initialize();
  const memory = window.sortModule.memoryOf(m);
  const text = memory.numbers(m.sweep_text_name);
  const texts = {range: "8..8192", repeat: "10", shape: "all", seed: "7", order: "largest-first"};
  for (const name in texts) {
    memory.put(m.sweep_text_buffer, text(name), texts[name]);
  }
  const times = [];
  for (let round = 0; round < arguments[0]; ++round) {
    m.sweep_begin();
    const start = performance.now();
    while (m.sweep_step(1 << 20)) {
    }
    times.push(performance.now() - start);
  }
  done(times);
});
"""


def main():
    explore, module = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    med = statistics.median
    with tempfile.TemporaryDirectory() as folder, Browser(width=1280, height=720) as driver:
        page = os.path.join(folder, "worked.html")
        subprocess.run([explore, "--html", page, "--"] + WORKED_EXAMPLE, check=True,
                       stdout=subprocess.DEVNULL)
        print(f"worked example's page: {os.path.getsize(page)} bytes; "
              f"module alone: {os.path.getsize(module)} bytes")
        native, in_page, alone, by_address, gaps, longest = [], [], [], [], [], []
        for _ in range(rounds):
            start = time.perf_counter()
            subprocess.run([explore] + SWEEP, check=True, stdout=subprocess.DEVNULL)
            native.append((time.perf_counter() - start) * 1000)
            driver.get("about:blank")
            driver.get("file://" + page)
            driver.find_element("css selector", "#experiment-details summary").click()
            while driver.execute_script(
                    "return document.documentElement.dataset.experiment") != "ready":
                time.sleep(0.01)
            run = driver.execute_async_script(RUN)
            in_page.append(run["took"])
            gaps.append(run["gap"])
            longest.append(run["longest"])
            alone += driver.execute_async_script(ALONE, 1)
            driver.get("about:blank")
            driver.get("file://" + page + ADDRESS_FRAGMENT)
            opened = driver.execute_async_script(ADDRESS)
            if opened["took"] is None:
                raise SystemExit("the sweep was done before the page's load event ended")
            by_address.append(opened["took"])
            gaps.append(opened["gap"])
            longest.append(opened["longest"])
        print(f"--sweep 8..8192 --shape all --repeat 10: program {med(native):.0f} ms, page "
              f"{med(in_page):.0f} ms: {med(p / n for p, n in zip(in_page, native)):.2f} times "
              f"(each run: program {', '.join(f'{t:.0f}' for t in native)}; "
              f"page {', '.join(f'{t:.0f}' for t in in_page)})")
        print(f"opened at {ADDRESS_FRAGMENT}, to the last row: {med(by_address):.0f} ms: "
              f"{med(p / n for p, n in zip(by_address, native)):.2f} times the program "
              f"(each run: {', '.join(f'{t:.0f}' for t in by_address)})")
        print(f"the module's sweep alone, in one go: {med(alone):.0f} ms: "
              f"{med(a / n for a, n in zip(alone, native)):.2f} times the program "
              f"(each run: {', '.join(f'{t:.0f}' for t in alone)})")
        # Chromium makes an entry only of a frame over 50 ms.
        over = [t for t in longest if t > 0]
        print("longest frame while it ran, by Long Animation Frame entries: " +
              (f"{max(over):.0f} ms ({len(over)} of {len(longest)} runs had a frame over 50 ms)"
               if over else f"none over 50 ms in {len(longest)} runs") +
              f"; the longest gap between animation frames {max(gaps):.1f} ms (median "
              f"{med(gaps):.1f} ms)")
    print(f"affinity {sorted(os.sched_getaffinity(0))} of {os.cpu_count()} cores; {subprocess.run(['uptime'], capture_output=True, text=True).stdout.strip()}")


if __name__ == "__main__":
    main()
