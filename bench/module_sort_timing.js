// The page's Sort in its WebAssembly module, through the page's glue
// (sort_module.js: text in, the page's data out), against the same work
// written in plain JavaScript, as a web page would do it without the module:
// read the typed values, sort them by a counted insertion sort largest first,
// and keep what the page plays of each pass (the value held, where it went
// down, the compare that stopped it) and the counts.
//
// In Node.js:
//   node bench/module_sort_timing.js explore/page/module/sort_module.js \
//       build/explore/module/sort_module.wasm [ROUNDS]
// In Chromium, bench/module_sort_timing.py runs the same timeSorts() in the
// page, on the page's own glue and module.
"use strict";

// The plain JavaScript sort: what a web developer writes for the page.
function plainSort(text) {
  const values = text.split(/[\s,]+/).filter((word) => word !== "").map(Number);
  for (const value of values) {
    if (!Number.isInteger(value)) {
      throw new Error("not a whole number: " + value);
    }
  }
  const a = values.slice();
  const held = [];
  const down = [];
  const stop = [];
  let compares = 0;
  let swaps = 0;
  for (let i = 1; i < a.length; i++) {
    const key = a[i];
    let j = i - 1;
    let stoppedBy = null; // null: it went to the front
    while (j >= 0) {
      compares++;
      const result = key > a[j] ? 1 : key < a[j] ? -1 : 0;
      if (result !== 1) {
        stoppedBy = result;
        break;
      }
      a[j + 1] = a[j];
      j--;
    }
    if (j + 1 !== i) {
      a[j + 1] = key;
      swaps += i - j;
    }
    held.push(key);
    down.push(j + 1);
    stop.push(stoppedBy);
  }
  return { values: values, sorted: a, passes: { held: held, down: down, stop: stop },
           results: { compares: compares, swaps: swaps } };
}

// The inputs timed: n values drawn from 1 to n (a fixed seed), 1 to n
// (ascending: every value travels to the front, the worst case largest
// first), and n down to 1 (descending: already in order).
function inputs(sizes) {
  let seed = 20261220;
  const draw = (n) => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return 1 + (seed >>> 8) % n;
  };
  const made = [];
  for (const n of sizes) {
    const shapes = {
      random: Array.from({ length: n }, () => draw(n)),
      ascending: Array.from({ length: n }, (_, k) => k + 1),
      descending: Array.from({ length: n }, (_, k) => n - k),
    };
    for (const shape in shapes) {
      made.push({ n: n, shape: shape, text: shapes[shape].join(" ") });
    }
  }
  return made;
}

const median = (xs) => {
  const s = xs.slice().sort((x, y) => x - y);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// For each input, `rounds` paired rounds: a batch of the module's sorts and
// a batch of the plain sorts, taking turns at going first, each batch long
// enough (about 5 ms) for the clock. Checks first that both give the same
// passes and counts. `now` is the clock (performance.now).
function timeSorts(api, sizes, rounds, now) {
  const rows = [];
  for (const input of inputs(sizes)) {
    const module = api.sortValues(input.text, "largest-first").data;
    const plain = plainSort(input.text);
    for (const key of ["held", "down", "stop"]) {
      if (Array.from(module.passes[key]).join() !== plain.passes[key].join()) {
        throw new Error(`the two sorts differ in ${key} on ${input.n} ${input.shape} values`);
      }
    }
    if (module.results.compares !== plain.results.compares ||
        module.results.swaps !== plain.results.swaps) {
      throw new Error(`the two sorts count differently on ${input.n} ${input.shape} values`);
    }
    let batch = 1;
    for (let start = now(); now() - start < 5; batch *= 2) {
      for (let k = 0; k < batch; ++k) {
        plainSort(input.text);
      }
    }
    const sorts = [() => api.sortValues(input.text, "largest-first"), () => plainSort(input.text)];
    const times = [[], []];
    const ratios = [];
    for (let round = 0; round < rounds; ++round) {
      const took = [0, 0];
      for (const which of round % 2 ? [1, 0] : [0, 1]) {
        const start = now();
        for (let k = 0; k < batch; ++k) {
          sorts[which]();
        }
        took[which] = (now() - start) / batch;
      }
      times[0].push(took[0]);
      times[1].push(took[1]);
      ratios.push(took[0] / took[1]);
    }
    rows.push({ n: input.n, shape: input.shape, module: median(times[0]), plain: median(times[1]),
                ratio: median(ratios) });
  }
  return rows;
}

function table(rows) {
  const lines = ["values  shape       module (ms)  plain JS (ms)  module / plain"];
  for (const r of rows) {
    lines.push(`${String(r.n).padStart(6)}  ${r.shape.padEnd(10)}  ${r.module.toFixed(4).padStart(11)}` +
               `  ${r.plain.toFixed(4).padStart(13)}  ${r.ratio.toFixed(2).padStart(14)}`);
  }
  return lines.join("\n");
}

// Sizes timed: the page plays at most 1000 values (kMostPageValues).
const SIZES = [100, 1000];

if (typeof module !== "undefined" && require.main === module) {
  const fs = require("fs");
  const os = require("os");
  const vm = require("vm");
  const [glue, wasm, roundsText] = process.argv.slice(2);
  const rounds = roundsText ? Number(roundsText) : 15;
  vm.runInThisContext(fs.readFileSync(glue, "utf8"), { filename: glue });
  globalThis.sortModule.start(fs.readFileSync(wasm)).then((api) => {
    const rows = timeSorts(api, SIZES, rounds, () => performance.now());
    console.log(`Node.js ${process.version}, medians of ${rounds} paired rounds:`);
    console.log(table(rows));
    console.log(`nproc ${os.cpus().length}, load average ` +
                os.loadavg().map((x) => x.toFixed(2)).join(", "));
  });
}
