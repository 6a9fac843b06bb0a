#!/usr/bin/python3
"""The page's WebAssembly module against the same code native: the module's
sort_values (read the typed values, sort them largest first with the page's
recorder, keep the passes), called straight, without the glue, in Node.js,
against build/bench/page-sort-native doing the same in the program's code
compiled by g++ -O2. 100 and 1000 values (the page plays at most 1000),
random, ascending (every value travels to the front) and descending
(already in order), the inputs of bench/module_sort_timing.js.

    taskset -c 12-14 /usr/bin/python3 bench/module_native_timing.py \\
        build/bench/page-sort-native build/explore/module/sort_module.wasm [ROUNDS]

ROUNDS (default 15) paired rounds, each a run of the native program and one
of Node.js, taking turns at going first, each timing every input by a batch
of about 5 ms; prints the medians, the median of the rounds' ratios and the
load average.
"""

import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# The module's own exports, timed as page-sort-native times its code.
NODE = r"""
const fs = require("fs");
const [wasm, inputsFile] = process.argv.slice(1);
const instance = new WebAssembly.Instance(new WebAssembly.Module(fs.readFileSync(wasm)), {});
const m = instance.exports;
m._initialize();
const encoder = new TextEncoder();
let values = 0;
for (let k = 0; m.text_name(k) !== 0; ++k) {
  const memory = new Uint8Array(m.memory.buffer);
  const at = m.text_name(k);
  if (new TextDecoder().decode(memory.subarray(at, memory.indexOf(0, at))) === "values") {
    values = k;
  }
}
for (const line of fs.readFileSync(inputsFile, "utf8").split("\n").filter((l) => l)) {
  const [n, shape, ...words] = line.split(" ");
  const bytes = encoder.encode(words.join(" "));
  const sort = () => {
    new Uint8Array(m.memory.buffer, m.text_buffer(values, bytes.length), bytes.length).set(bytes);
    if (m.sort_values(0) !== 0) {
      throw new Error("the module refused the values");
    }
  };
  let batch = 1;
  let took = 0;
  for (;; batch *= 2) {
    const start = performance.now();
    for (let k = 0; k < batch; ++k) {
      sort();
    }
    took = performance.now() - start;
    if (took >= 5) {
      break;
    }
  }
  console.log(n, shape, took / batch);
}
"""


def inputs():
    """The inputs of module_sort_timing.js, made by the same generator."""
    seed = 20261220
    made = []
    for n in (100, 1000):
        drawn = []
        for _ in range(n):
            seed = (seed * 1103515245 + 12345) % 2**32
            drawn.append(1 + (seed >> 8) % n)
        made += [(n, "random", drawn), (n, "ascending", list(range(1, n + 1))),
                 (n, "descending", list(range(n, 0, -1)))]
    return made


def times(command):
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return {(int(n), shape): float(ms) for n, shape, ms in (line.split() for line in out.splitlines())}


def main():
    native, module = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    med = statistics.median
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "inputs.txt")
        with open(path, "w") as f:
            for n, shape, values in inputs():
                f.write(f"{n} {shape} {' '.join(map(str, values))}\n")
        runs = {"native": [], "module": []}
        commands = {"native": [native, path], "module": ["node", "-e", NODE, module, path]}
        for round in range(rounds):
            for which in ("native", "module") if round % 2 == 0 else ("module", "native"):
                runs[which].append(times(commands[which]))
    node = subprocess.run(["node", "--version"], capture_output=True, text=True).stdout.strip()
    print(f"affinity: {sorted(os.sched_getaffinity(0))}; Node.js {node}; "
          f"medians of {rounds} paired rounds")
    print(f"{'values':>6}  {'shape':10}  {'module (ms)':>11}  {'native (ms)':>11}  "
          f"{'module / native':>15}")
    for n, shape, _ in inputs():
        key = (n, shape)
        ratios = [m[key] / c[key] for m, c in zip(runs["module"], runs["native"])]
        print(f"{n:6}  {shape:10}  {med(r[key] for r in runs['module']):11.4f}  "
              f"{med(r[key] for r in runs['native']):11.4f}  {med(ratios):15.2f}")
    print(f"nproc {os.cpu_count()}, load average "
          f"{', '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
