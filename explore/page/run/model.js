"use strict";
// One run's model: the steps of the counted sort of one input, worked out
// from what the program recorded of each pass (the value it held, where that
// value went down and the result of the compare that stopped it). Nothing
// here compares two values: a pass that moved its value `moved` places won
// `moved` compares, shifting one neighbour right each time, then lost one
// unless it reached the front, and put the value down if it moved. What a
// step is (describe), and what each bar and mark is at it, are read here;
// the drawing and the texts are the run's other modules'.
import { MINUS, fill, orderWords } from "../words.js";

export function makeModel() {
  const model = { T: 0, P: 0, N: 0 };
  let values = [];
  let N = 0;
  let held = [];
  let down = [];
  let stop = [];
  let P = 0;
  let words = {};
  let order = orderWords("");
  // Each pass's first step (its heading) and the counts before it; one
  // more entry than passes, for the end.
  let firstStep = new Int32Array(1);
  let comparesBefore = new Float64Array(1);
  let swapsBefore = new Float64Array(1);
  // What each pass did, from its record: the places its value moved, and
  // the compares and swaps that cost.
  let passMoved = new Int32Array(0);
  let passCompares = new Float64Array(0);
  let passSwaps = new Float64Array(0);
  let T = 0;
  let addsUp = true;
  let range = { lowest: 0, highest: 1 };

  // The array as it stood when pass `startPass` began, kept so that
  // stepping within a pass, or on to the next, replays nothing twice.
  let startPass = 0;
  let start = new Int32Array(0);
  function arrayAtPass(p) {
    if (p < startPass) {
      start.set(values);
      startPass = 0;
    }
    for (; startPass < p; ++startPass) {
      const i = startPass + 1;
      const d = down[startPass];
      start.copyWithin(d + 1, d, i);
      start[d] = held[startPass];
    }
    return start;
  }

  function passOf(step) {
    // The last pass whose first step is at or before `step`.
    let low = 0;
    let high = P - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (firstStep[middle] <= step) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  }

  // What step `step` is: its pass, how far the held value has moved, its
  // words, the counts after it, the lines of the code it runs, where the
  // held value stands (the hole, the code's j once the step has run) and
  // the neighbour it was compared with.
  function describe(step) {
    if (step === 0 || P === 0) {
      return {
        step: 0, pass: -1, moved: 0, kind: "start", compares: 0, swaps: 0, lines: [],
        hole: -1, neighbour: -1, passEnds: false,
      };
    }
    const p = passOf(step);
    const i = p + 1;
    const r = step - firstStep[p];
    const moved = passMoved[p];
    const a = arrayAtPass(p);
    const fields = { pass: i, held: held[p], other: 0, position: 0 };
    const s = {
      step: step, pass: p, moved: 0, neighbour: -1, compares: comparesBefore[p], swaps: swapsBefore[p],
      held: held[p],
    };
    if (r === 0) {
      s.kind = "heading";
      s.word = "passHeading";
      fields.position = i + 1;
      s.lines = ["loop", "hold", "start"];
    } else if (r <= moved) {
      // The compare won, the neighbour copied one place right, j down by one.
      s.kind = "shift";
      s.moved = r;
      s.word = "movesRight";
      fields.other = a[i - r];
      s.neighbour = i - r + 1;
      s.compares += r;
      s.swaps += r;
      s.lines = ["compare", "shift", "left"];
      s.other = fields.other;
    } else if (r === moved + 1 && stop[p] !== null) {
      s.kind = "stop";
      s.moved = moved;
      if (stop[p] === 0) {
        s.word = moved > 0 ? "stopsEqual" : "staysEqual";
      } else {
        s.word = moved > 0 ? "stopsSmaller" : "staysSmaller";
      }
      fields.other = a[down[p] - 1];
      fields.position = down[p] + 1;
      s.neighbour = down[p] - 1;
      s.compares += moved + 1;
      s.swaps += moved;
      // A value that stays is not put down: the test that it moved ends the pass.
      s.lines = moved > 0 ? ["compare"] : ["compare", "moved"];
      s.other = fields.other;
      s.result = stop[p] === 0 ? "0" : order.stopSign;
      s.down = down[p] + 1;
    } else {
      s.kind = "place";
      s.moved = moved;
      s.word = "goesDown";
      fields.position = down[p] + 1;
      s.compares += passCompares[p];
      s.swaps += passSwaps[p];
      s.lines = ["moved", "place"];
    }
    s.hole = i - s.moved;
    s.words = fill(words[s.word], fields);
    s.passEnds = step === firstStep[p + 1] - 1;
    return s;
  }

  function roleOf(s, k) {
    if (s.step === T) {
      return "sorted";
    }
    if (s.pass < 0 || k > s.pass + 1) {
      return "unreached";
    }
    if (k === s.hole) {
      return s.kind === "place" ? "placed" : "held";
    }
    if (k === s.neighbour) {
      return "compared";
    }
    return k > s.hole ? "shifted" : "sorted";
  }

  // Where each mark stands once the step has run, -1 for none: key and j
  // at the hole, j - 1 left of it, i at the pass's position.
  function markAt(s, m) {
    if (s.pass < 0) {
      return -1;
    }
    return m === 3 ? s.pass + 1 : m === 2 ? s.hole - 1 : s.hole;
  }

  // The array as this step leaves it, the held value drawn in its hole.
  function shownArray(s) {
    if (s.pass < 0) {
      return values;
    }
    const a = Array.from(arrayAtPass(s.pass));
    a.splice(s.pass + 1, 1);
    a.splice(s.hole, 0, held[s.pass]);
    return a;
  }

  // What this step's compare gave, in the code's terms; "" for a step
  // that compares nothing.
  function compareSentence(s) {
    if (s.kind === "shift") {
      return "compare(" + s.held + ", " + s.other + ") = " + order.sign + ": " + s.held + " is " + order.than +
        " than " + s.other + ", so " + s.other + " moves one place right";
    }
    if (s.kind === "stop") {
      const then = s.moved > 0 ? " goes down at position " : " stays at position ";
      return "compare(" + s.held + ", " + s.other + ") = " + s.result + ": " + s.held + " is not " + order.than +
        " than " + s.other + ", so the loop stops; " + s.held + then + s.down;
    }
    return "";
  }

  // The worst case's compares pass by pass, added up, beside this run's:
  // pass i compares at most i times, so n values take at most
  // 1 + 2 + ... + (n - 1) = n(n - 1)/2.
  function sumOf(terms) {
    const shown = terms.length <= 12 ? terms : terms.slice(0, 3).concat(["\u2026"], terms.slice(-1));
    return shown.join(" + ");
  }
  function passSum(whole) {
    if (P === 0) {
      return "One value: no pass, so no compare.";
    }
    const most = [];
    const made = [];
    for (let p = 0; p < P; ++p) {
      most.push(p + 1);
      made.push(passCompares[p]);
    }
    let text = "At most, pass i makes i compares (the worst case, " + order.worst + " values): " + sumOf(most) +
      " = " + N + " \u00d7 " + (N - 1) + " / 2 = " + (N * (N - 1)) / 2 + ", n(n\u00a0" + MINUS + "\u00a01)/2.";
    if (whole) {
      text += " This run: " + sumOf(made) + " = " + comparesBefore[P] + " compares of those\u00a0" +
        (N * (N - 1)) / 2 + ".";
    }
    return text;
  }

  // Takes in a new input: everything that depends on the values is worked
  // out here, once.
  function load(data) {
    values = data.values;
    N = values.length;
    held = data.passes.held;
    down = data.passes.down;
    stop = data.passes.stop;
    P = held.length;
    words = data.words;
    order = orderWords(data.order);
    range = data.range;

    passMoved = new Int32Array(P);
    passCompares = new Float64Array(P);
    passSwaps = new Float64Array(P);
    firstStep = new Int32Array(P + 1);
    comparesBefore = new Float64Array(P + 1);
    swapsBefore = new Float64Array(P + 1);
    firstStep[0] = 1;
    for (let p = 0; p < P; ++p) {
      // A pass that moved its value `moved` places won `moved` compares and
      // lost one unless the value reached the front; it swapped `moved`
      // shifts and the put-down, if it moved.
      const moved = p + 1 - down[p];
      passMoved[p] = moved;
      passCompares[p] = moved + (stop[p] === null ? 0 : 1);
      passSwaps[p] = moved > 0 ? moved + 1 : 0;
      // The heading, the compares, and the put-down if it moved.
      firstStep[p + 1] = firstStep[p] + 1 + passCompares[p] + (moved > 0 ? 1 : 0);
      comparesBefore[p + 1] = comparesBefore[p] + passCompares[p];
      swapsBefore[p + 1] = swapsBefore[p] + passSwaps[p];
    }
    T = firstStep[P] - 1;
    addsUp = comparesBefore[P] === data.results.compares && swapsBefore[P] === data.results.swaps;
    // The input's inversions are the shifts the sort makes.
    let inversions = 0;
    for (let p = 0; p < P; ++p) {
      inversions += passMoved[p];
    }
    startPass = 0;
    start = Int32Array.from(values);
    // What the rest of the run, and the page around it, read of it.
    Object.assign(model, {
      values: values, N: N, held: held, down: down, stop: stop, P: P, T: T, words: words, order: order,
      range: range, firstStep: firstStep, passMoved: passMoved, passCompares: passCompares,
      passSwaps: passSwaps, addsUp: addsUp, bounds: data.bounds, inversions: inversions,
    });
  }

  return Object.assign(model, {
    load: load, describe: describe, passOf: passOf, arrayAtPass: arrayAtPass, roleOf: roleOf,
    markAt: markAt, shownArray: shownArray, compareSentence: compareSentence, passSum: passSum,
  });
}
