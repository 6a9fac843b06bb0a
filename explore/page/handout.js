"use strict";
// The handout: what printing the page gives instead of the step on screen,
// and what a page written by --handout shows from the start (handout.css).
// For each run: its values, every pass as a row of bars in the roles the
// --svg picture gives them (the placed value vermillion and outlined, the
// values it shifted sky blue, the sorted part dark grey, the rest light
// grey; up to 64 values), the pass table and the results block; with two
// runs, the sentence that sets them against each other. Then, for each run,
// a sheet to fill in by hand: the values, and a row per pass to write the
// array in (up to 20 values), with a place for the position the held value
// goes down at. page.js hands it each input it loads; it is drawn from that
// data when a print asks for it (beforeprint), or at once on a --handout page.
export const handout = (function () {
  const SVG = "http://www.w3.org/2000/svg";
  const MOST_DRAWN = 64; // as --svg
  const MOST_BOXED = 20; // a box per value, each wide enough for a hand
  const $ = (id) => document.getElementById(id);
  let data = null;
  let drawn = true;

  // A new element `name` (an SVG one with `svg`), its text and attributes.
  function add(parent, name, text, attributes, svg) {
    const element = svg ? document.createElementNS(SVG, name) : document.createElement(name);
    for (const key in attributes) {
      element.setAttribute(key, attributes[key]);
    }
    element.append(text ?? "");
    return parent.appendChild(element);
  }
  const counted = (n, one) => n + " " + one + (n === 1 ? "" : "s");

  // A table: a row each, headed by its first cell, under a row of column
  // headings (`heads`) or a caption.
  function table(parent, heads, rows, caption) {
    const t = add(parent, "table", caption && add(parent, "caption", caption));
    for (const [k, row] of (heads ? [heads] : []).concat(rows).entries()) {
      const tr = add(t, "tr");
      row.forEach((cell, c) => add(tr, c && (k || !heads) ? "td" : "th", cell));
    }
  }

  // A row of bars: the array `a` after pass i (0: the input), whose held
  // value went down at d, labelled with the pass and what it cost.
  function bars(parent, a, i, d, range, name, cost) {
    const row = add(parent, "div", "", { class: "row" });
    const label = add(row, "p", add(row, "b", name));
    label.append(" " + cost);
    const slot = 600 / a.length;
    const unit = 30 / Math.max(range.highest - range.lowest, 1);
    const zero = 2 + range.highest * unit;
    const size = Math.min(12, (slot * 1.4) / Math.max(...a.map((v) => String(v).length)));
    const svg = add(row, "svg", "", { viewBox: "0 0 600 " + (size < 5 ? 34 : 48) }, 1);
    a.forEach((v, k) => {
      const h = Math.max(Math.abs(v) * unit, 1);
      add(svg, "rect", "", {
        class: k > i ? "unreached" : !i || k < d ? "sorted" : k === d ? "placed" : "shifted",
        x: (k + 0.1) * slot, width: slot * 0.8, height: h, y: v < 0 ? zero : zero - h,
      }, 1);
      if (size >= 5) {
        add(svg, "text", v, { x: (k + 0.5) * slot, y: 47, "font-size": size }, 1);
      }
    });
    if (range.lowest < 0) {
      add(svg, "rect", "", { class: "zero", y: zero - 0.5, width: 600, height: 1 }, 1);
    }
  }

  // One run: the values, the rows of bars, the pass table, the results and the sheet.
  function runPart(run, heading, sheets) {
    const values = run.values;
    const N = values.length;
    const { held, down, stop } = run.passes;
    const order = run.order === "smallest-first" ? "smallest first" : "largest first";
    const about = (heading ? heading + ", " : "") + counted(N, "value") + " sorted " + order;
    const part = add($("handout-runs"), "div", "", { class: "run" });
    add(part, "h2", about);
    add(part, "p", "Values: " + values.join(", "));
    const drawing = N <= MOST_DRAWN && add(part, "div");
    const a = values.slice();
    let inversions = 0;
    if (drawing) {
      bars(drawing, a, 0, 0, run.range, "input", counted(N, "value"));
    }
    const rows = held.map((value, p) => {
      // A pass that moved its value `moved` places won `moved` compares, then
      // lost one unless it reached the front; it wrote each shift and the put-down.
      const moved = p + 1 - down[p];
      const compares = moved + (stop[p] === null ? 0 : 1);
      const swaps = moved ? moved + 1 : 0;
      inversions += moved;
      a.splice(p + 1, 1);
      a.splice(down[p], 0, value);
      if (drawing) {
        bars(drawing, a, p + 1, down[p], run.range, "pass " + (p + 1),
          counted(compares, "compare") + ", " + counted(swaps, "swap"));
      }
      return [p + 1, value, down[p] + 1, compares, swaps];
    });
    const tables = add(part, "div", "", { class: "tables" });
    table(tables, ["Pass", "Held value", "Went down at position", "Compares", "Swaps"], rows);
    const b = run.bounds;
    // The results block, in the program's words.
    const results = [["Number of elements (N)", N]];
    for (const kind of ["compares", "swaps"]) {
      results.push(["Number of " + kind, run.results[kind]]);
    }
    results.push(["Inversions", inversions]);
    for (const kind of ["Compares", "Swaps"]) {
      for (const most of ["Fewest", "Most"]) {
        results.push([most + " " + kind.toLowerCase() + " for N values", b[most.toLowerCase() + kind]]);
      }
    }
    table(tables, null, results, "Results");
    if (N <= MOST_DRAWN) {
      const sheet = add(sheets, "div", "", { class: "sheet" });
      add(sheet, "h2", "By hand: " + about);
      add(sheet, "p", "Write where each pass puts the value it holds" +
        (N > MOST_BOXED ? "." : ", and the array it leaves."));
      const boxes = N > MOST_BOXED ? [] : values;
      table(sheet, ["Pass", "Holds"].concat(boxes.map((_, k) => k + 1), "Goes down at position"),
        [["input", ""].concat(boxes, "")].concat(held.map((value, p) =>
          ["pass " + (p + 1), value].concat(boxes.map(() => ""), ""))));
    }
  }

  function draw() {
    if (!drawn) {
      drawn = true;
      $("handout-swap").textContent = data.words.swapMeaning;
      $("handout-runs").textContent = $("handout-sheets").textContent = "";
      const versus = data.versus;
      runPart(data, versus && "Run 1: " + versus.labels[0], $("handout-sheets"));
      if (versus) {
        runPart(versus.run, "Run 2: " + versus.labels[1], $("handout-sheets"));
        add($("handout-runs"), "p", versus.sentence);
      }
    }
  }
  addEventListener("beforeprint", draw);

  return {
    // Takes in the page's data: a --handout page shows its handout at once.
    fill: function (pageData) {
      data = pageData;
      drawn = false;
      if (data.handout) {
        document.documentElement.classList.add("handout");
        draw();
      }
    },
  };
})();
