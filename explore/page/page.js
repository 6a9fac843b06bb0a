"use strict";
// The step-through page. A run (makeRun) replays the steps of the counted
// sort of one input from what the program recorded of each pass: the value
// it held, where that value went down and the result of the compare that
// stopped it. Nothing here compares two values: a pass that moved its value
// `moved` places won `moved` compares, shifting one neighbour right each
// time, then lost one unless it reached the front, and put the value down if
// it moved. The words are the program's own templates. Each run draws its
// own bars, marks, narration, variables, counts, listing and pass table; the
// page around the runs keeps one clock and one set of controls, the quiz and
// the address.
import { plural } from "./common.js";
import { address } from "./address.js";
import { handout } from "./handout.js";

export const page = (function () {
  const $ = (id) => document.getElementById(id);
  const SVG = "http://www.w3.org/2000/svg";
  const MINUS = "\u2212";
  const NONE = "\u2014";
  // What each bar can be, in the order they are drawn: the held value last,
  // so that its outline is on top.
  const ROLES = ["unreached", "sorted", "shifted", "compared", "held", "placed"];
  // The marks under the bars, one row each, named as the code names them.
  const MARKS = ["key", "j", "j " + MINUS + " 1", "i"];
  const BRACKET = "a[0..i" + MINUS + "1] sorted";
  // Where play, the keys and the address move the page from.
  const BY_HAND = 0;
  const PLAYER = 1;
  const ADDRESS = 2;

  function svgElement(name, attributes, parent) {
    const element = document.createElementNS(SVG, name);
    for (const key in attributes) {
      element.setAttribute(key, String(attributes[key]));
    }
    if (parent) {
      parent.appendChild(element);
    }
    return element;
  }

  function fill(template, fields) {
    return template.replace(/\{(pass|held|other|position)\}/g, (_, name) => String(fields[name]));
  }

  function listingOf(array) {
    let text = "";
    for (let k = 0; k < array.length; ++k) {
      text += array[k] + ", ";
    }
    return text;
  }

  // Two decimals are finer than a pixel, and keep the bars' paths short.
  const px = (x) => Math.round(x * 100) / 100;

  // The presentation view sizes its text in units of the screen: 1 at
  // 1280x720, as the style's --u; never so small that a phone cannot read it.
  let presenting = false;
  function presentUnit() {
    return Math.max(0.6, Math.min(innerWidth / 1280, innerHeight / 720));
  }
  // Presenting, the bars take the height the rest of the view leaves: their
  // height at 1280x720 times this, which fitAll() works out.
  let presentBars = 1;

  // The words that follow the order: largest first, a held value passes the
  // smaller values and stops at a larger one.
  function orderWords(order) {
    const smallest = order === "smallest-first";
    return {
      name: smallest ? "smallest first" : "largest first",
      passes: smallest ? "larger" : "smaller",
      stops: smallest ? "smaller" : "larger",
      sign: smallest ? MINUS + "1" : "1",
      // What compare(key, other) gives when the loop stops at a value that is not equal.
      stopSign: smallest ? "1" : MINUS + "1",
      than: smallest ? "less" : "greater",
      best: smallest ? "ascending" : "descending",
      worst: smallest ? "descending" : "ascending",
      about: smallest ? "non-decreasing order (smallest first)" : "non-increasing order (largest first)",
    };
  }

  // One run: the steps of one input, and the drawing of them into the
  // elements `find(name)` gives (null for a part this run does not show).
  function makeRun(find) {
    const e = {};
    for (const name of [
      "position", "narration", "variables", "bars", "zoom", "zoom-bars", "zoom-caption", "compares",
      "swaps", "compare-scale", "swap-scale", "swap-meaning", "listing-box", "listing-label", "listing",
      "pass-box", "passes", "pass-note", "pass-sum",
    ]) {
      e[name] = find(name);
    }
    const run = { T: 0, P: 0, N: 0 };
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
    let opening = "";
    let range = { lowest: 0, highest: 1 };
    let last = null; // the step drawn last, to draw again at another size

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

    // ---- the pictures: the bars, and where they are too many to tell
    // apart, a magnified window of them round the held value ----
    // A picture is drawn in CSS pixels, its viewBox the size it has on the
    // screen, so that every size below is a size on the screen. Its bars
    // are one path per role, however many there are.
    function picture(box, label) {
      const svg = svgElement("svg", { role: "img", "aria-label": label }, box);
      const pic = { svg: svg, paths: {}, values: [], positions: [], width: 0, from: 0, count: 0 };
      for (const role of ROLES) {
        pic.paths[role] = svgElement("path", { class: role }, svg);
      }
      pic.zero = svgElement("line", { class: "zero" }, svg);
      pic.bracket = svgElement("path", { class: "bracket" }, svg);
      pic.bracketLabel = svgElement("text", { class: "bracket-label" }, svg);
      pic.bracketLabel.textContent = BRACKET;
      pic.texts = svgElement("g", {}, svg);
      pic.marks = MARKS.map((name) => {
        const mark = svgElement("text", { class: "marker" }, svg);
        mark.textContent = name;
        return mark;
      });
      return pic;
    }
    const main = e.bars && picture(e.bars, "The array as bars, one per value, in its order");
    const zoom = e["zoom-bars"] && picture(e["zoom-bars"], "The positions around the held value, magnified");
    // The window shows this many positions either side of the held value.
    const zoomSide = 5;

    // The marks as the system's monospace font draws them at their size:
    // each one's width, and how far its box reaches above and below its
    // baseline; estimated where the picture is not laid out (hidden).
    function measureMarks(pic, size) {
      const widths = pic.marks.map((mark) => mark.getComputedTextLength());
      const box = pic.marks[0].getBBox();
      if (!(widths[0] > 0 && box.height > 0)) {
        return { widths: MARKS.map((name) => 0.62 * name.length * size), ascent: 0.95 * size, descent: 0.3 * size };
      }
      const y = Number(pic.marks[0].getAttribute("y") || 0);
      return { widths: widths, ascent: y - box.y, descent: box.y + box.height - y };
    }

    // The row of each mark (-1 for one not shown), its centre at xs[m]: the
    // first row, from the top, where it keeps `gap` clear of the marks
    // already placed in it; key, j, j - 1 and i in that order.
    function markRows(xs, widths, gap) {
      const placed = [];
      return xs.map((x, m) => {
        if (x === null) {
          return -1;
        }
        let row = 0;
        while (placed.some((q) => q.row === row && Math.abs(q.x - x) < (q.width + widths[m]) / 2 + gap)) {
          ++row;
        }
        placed.push({ row: row, x: x, width: widths[m] });
        return row;
      });
    }

    // Sets a picture's sizes for `count` bars: the bars' height; with
    // `detail`, the values over them where the widest fits its slot at a
    // readable size (7.5 px at least) and the positions under them (every
    // one, or every 2nd, 5th ... where they do not all fit); with `marked`,
    // the marks' rows; on the main bars, the bracket over the sorted part.
    function layOut(pic, count, detail, marked) {
      const width = pic.svg.parentNode.clientWidth || pic.width || 960;
      const u = presentUnit();
      const most = presenting ? 25 * u : 14;
      const markSize = presenting ? 25 * u : width < 500 ? 12 : 14;
      for (const mark of pic.marks) {
        mark.setAttribute("font-size", String(px(markSize)));
      }
      const metrics = measureMarks(pic, markSize);
      const markGap = Math.max(2, 0.15 * markSize);
      // Room for the widest mark under the first bar (any) and the last (key, j or i).
      const room = (w) => (marked ? Math.max(0, w / 2 + 1 - width / count / 2) : 0);
      const widths = metrics.widths;
      const pad = room(Math.max.apply(null, widths));
      const slot = (width - pad - room(Math.max(widths[0], widths[1], widths[3]))) / count;
      // The rows the marks can need: most where i stands at the held value
      // (a heading) or just right of it, j - 1 left of it.
      let markRowsNeeded = 0;
      for (const xs of [[1, 1, 0, 1], [1, 1, 0, 2]]) {
        const rows = markRows(xs.map((k) => (k + 0.5) * slot), widths, markGap);
        markRowsNeeded = Math.max(markRowsNeeded, Math.max.apply(null, rows) + 1);
      }
      const markPitch = metrics.ascent + metrics.descent + markGap;
      // The font size at which `characters` digits fill 90% of `space`.
      const fits = (space, characters) => (space * 0.9) / (0.62 * characters);
      let widest = 1;
      for (const v of values) {
        widest = Math.max(widest, String(v).length);
      }
      const valueSize = detail && fits(slot, widest) >= 7.5 ? Math.min(most, fits(slot, widest)) : 0;
      let every = 1;
      const digits = String(N).length;
      for (const k of [1, 2, 5, 10, 20]) {
        every = k;
        if (fits(k * slot, digits) >= 7.5) {
          break;
        }
      }
      const positionSize = detail ? Math.min(most, fits(every * slot, digits)) : 0;
      const bracketSize = markSize;
      let y = pic === main ? bracketSize * 1.7 : 0;
      const bracketY = y - bracketSize * 0.25;
      y += valueSize ? valueSize + 4 : 4;
      const barTop = y;
      // Presenting, the window takes the height the bars leave.
      const barsHeight = presenting
        ? (pic === main && N > 20 ? 70 : N > 20 ? 110 : 160) * u * presentBars
        : Math.min(Math.max(0.2 * width, 70), pic === zoom ? 80 : 240);
      const span = Math.max(range.highest - range.lowest, 1);
      const unit = barsHeight / span;
      const zeroY = barTop + range.highest * unit;
      y = barTop + barsHeight + (range.lowest < 0 && valueSize ? valueSize + 4 : 0);
      const positionY = y + positionSize * 1.1;
      // The marks' first row, clear of the positions' text (its font's descent).
      const markY = positionSize ? positionY + 0.35 * positionSize + markGap : y + markGap;
      y = marked ? markY + markRowsNeeded * markPitch + 2 : positionSize ? positionY + positionSize * 0.35 : y + 2;
      Object.assign(pic, {
        width: width, count: count, pad: pad, slot: slot, valueSize: valueSize, every: every,
        positionSize: positionSize, markSize: markSize, bracketSize: bracketSize, bracketY: bracketY,
        unit: unit, zeroY: zeroY, positionY: positionY, markY: markY, marked: marked, barsHeight: barsHeight,
        markWidths: widths, markAscent: metrics.ascent, markPitch: markPitch, markGap: markGap,
      });
      pic.svg.setAttribute("viewBox", "0 0 " + px(width) + " " + px(y));
      pic.zero.setAttribute("x1", "0");
      pic.zero.setAttribute("x2", String(px(width)));
      pic.zero.setAttribute("y1", String(px(zeroY)));
      pic.zero.setAttribute("y2", String(px(zeroY)));
      // The texts: a value and a position per bar where they are drawn.
      pic.texts.textContent = "";
      pic.values = [];
      pic.positions = [];
      for (let k = 0; k < (detail ? count : 0); ++k) {
        const x = px(pad + (k + 0.5) * slot);
        if (valueSize) {
          pic.values.push(svgElement("text", { class: "value", x: x, "font-size": px(valueSize) }, pic.texts));
        }
        const position = { class: "position", x: x, y: px(positionY), "font-size": px(positionSize) };
        pic.positions.push(svgElement("text", position, pic.texts));
      }
      pic.bracketLabel.setAttribute("font-size", String(px(bracketSize)));
    }

    // Draws positions from .. from + count - 1 of the array `shown` at step s.
    function draw(pic, s, shown, from) {
      pic.from = from;
      const d = {};
      for (const role of ROLES) {
        d[role] = "";
      }
      const { slot, pad, unit, zeroY } = pic;
      const w = px(Math.max(slot * 0.8, 0.5));
      for (let k = 0; k < pic.count; ++k) {
        const v = shown[from + k];
        const height = Math.max(Math.abs(v) * unit, 1);
        const y = v >= 0 ? zeroY - height : zeroY;
        d[roleOf(s, from + k)] +=
          "M" + px(pad + (k + 0.1) * slot) + " " + px(y) + "h" + w + "v" + px(height) + "h-" + w + "z";
        if (pic.values.length) {
          const label = pic.values[k];
          label.textContent = String(v);
          label.setAttribute("y", String(px(v >= 0 ? y - 4 : y + height + pic.valueSize)));
        }
        if (pic.positions.length) {
          const position = from + k + 1;
          pic.positions[k].textContent = position % pic.every === 0 || pic.every === 1 ? String(position) : "";
        }
      }
      for (const role of ROLES) {
        pic.paths[role].setAttribute("d", d[role]);
      }
      // The marks, centred under the bars they name, each in the first row
      // where it keeps clear of the others.
      const xs = MARKS.map((_, m) => {
        const at = markAt(s, m) - from;
        return pic.marked && at >= 0 && at < pic.count ? pad + (at + 0.5) * slot : null;
      });
      const rows = markRows(xs, pic.markWidths, pic.markGap);
      for (let m = 0; m < MARKS.length; ++m) {
        const mark = pic.marks[m];
        mark.setAttribute("visibility", xs[m] === null ? "hidden" : "visible");
        if (xs[m] !== null) {
          mark.setAttribute("x", String(px(xs[m])));
          mark.setAttribute("y", String(px(pic.markY + pic.markAscent + rows[m] * pic.markPitch)));
        }
      }
      // While a pass runs, a[0..i-1] is sorted: bracketed over the main bars.
      const sortedPart = pic === main && s.pass >= 0 && s.step < T;
      pic.bracket.setAttribute("visibility", sortedPart ? "visible" : "hidden");
      pic.bracketLabel.setAttribute("visibility", sortedPart ? "visible" : "hidden");
      if (sortedPart) {
        const x0 = px(pad + 0.05 * slot);
        const x1 = px(pad + (s.pass + 0.95) * slot);
        const y = px(pic.bracketY);
        const tick = px(pic.bracketSize * 0.35);
        pic.bracket.setAttribute("d", "M" + x0 + " " + (y + tick) + "V" + y + "H" + x1 + "V" + (y + tick));
        const half = BRACKET.length * 0.31 * pic.bracketSize;
        const centre = Math.min(Math.max((x0 + x1) / 2, half), pic.width - half);
        pic.bracketLabel.setAttribute("x", String(px(centre)));
        pic.bracketLabel.setAttribute("y", String(px(pic.bracketY - pic.bracketSize * 0.3)));
      }
    }

    // The bar under a click, as a position from 0, or -1.
    function barAt(pic, event) {
      const box = pic.svg.getBoundingClientRect();
      const x = ((event.clientX - box.left) * pic.width) / Math.max(box.width, 1);
      const k = Math.floor((x - pic.pad) / pic.slot);
      return k >= 0 && k < pic.count ? pic.from + k : -1;
    }

    // Over 20 values the positions round the held value are magnified, and
    // over 64 (or presenting) the marks are drawn only there.
    function drawPictures(s, shown) {
      if (main) {
        draw(main, s, shown, 0);
      }
      if (zoom && !e.zoom.hidden) {
        const centre = s.pass < 0 ? 0 : s.hole;
        const from = Math.max(0, Math.min(centre - zoomSide, N - 1 - 2 * zoomSide));
        draw(zoom, s, shown, from);
        e["zoom-caption"].textContent =
          "Positions " + (from + 1) + " to " + (from + zoom.count) + " of " + N +
          ", magnified around the held value.";
      }
    }

    function fit() {
      if (zoom) {
        e.zoom.hidden = N <= 20;
        if (N > 20) {
          layOut(zoom, 2 * zoomSide + 1, true, N > 64 || presenting);
        }
      }
      if (main) {
        const detail = N <= 64 && !(presenting && N > 20);
        layOut(main, Math.max(N, 1), detail, detail);
      }
      if (last !== null) {
        drawPictures(last.s, last.shown);
      }
      built = "";
      drawRows();
    }

    // ---- the table of passes: only the rows in view are built, and a
    // spacer above and below stands for the rest ----
    let rowsUpTo = 0; // the table shows passes 0 .. rowsUpTo - 1
    let rowHeight = 0;
    let headHeight = 0;
    let shownPass = -1;
    let built = ""; // the rows built, so that a scroll that shows the same builds nothing
    const spacers = [0, 1].map(() => {
      const row = document.createElement("tr");
      row.className = "spacer";
      row.setAttribute("aria-hidden", "true");
      row.appendChild(document.createElement("td")).colSpan = 5;
      return row;
    });
    function drawRows(all) {
      const box = e["pass-box"];
      if (!box) {
        return;
      }
      let first = 0;
      let end = rowsUpTo;
      if (!all && rowHeight > 0) {
        first = Math.max(0, Math.floor(box.scrollTop / rowHeight) - 10);
        end = Math.min(rowsUpTo, first + Math.ceil(box.clientHeight / rowHeight) + 20);
      } else if (!all) {
        end = Math.min(rowsUpTo, 40);
      }
      const key = [first, end, rowsUpTo, shownPass, rowHeight].join();
      if (key === built) {
        return;
      }
      built = key;
      const body = e.passes.tBodies[0];
      body.textContent = "";
      body.appendChild(spacers[0]);
      for (let p = first; p < end; ++p) {
        const row = body.insertRow();
        row.setAttribute("aria-rowindex", String(p + 2));
        for (const cell of [p + 1, held[p], down[p] + 1, passCompares[p], passSwaps[p]]) {
          row.insertCell().textContent = String(cell);
        }
        if (p === shownPass) {
          row.className = "current";
          row.setAttribute("aria-current", "true");
        }
      }
      body.appendChild(spacers[1]);
      if (rowHeight === 0 && end > first) {
        rowHeight = body.rows[1].getBoundingClientRect().height;
        headHeight = e.passes.tHead.getBoundingClientRect().height;
      }
      spacers[0].style.height = first * rowHeight + "px";
      spacers[1].style.height = (rowsUpTo - end) * rowHeight + "px";
      e.passes.setAttribute("aria-rowcount", String(rowsUpTo + 1));
    }
    let rowsFrame = 0;
    if (e["pass-box"]) {
      e["pass-box"].addEventListener("scroll", () => {
        if (rowsFrame === 0) {
          rowsFrame = requestAnimationFrame(() => {
            rowsFrame = 0;
            drawRows();
          });
        }
      });
    }

    // The current pass's row, brought into view in the box when the pass changes.
    function showPass(p) {
      const box = e["pass-box"];
      if (rowHeight === 0) {
        drawRows(); // which measures a row
      }
      if (p !== shownPass && p >= 0 && p < rowsUpTo && rowHeight > 0) {
        const top = headHeight + p * rowHeight;
        if (top < box.scrollTop + headHeight || top + rowHeight > box.scrollTop + box.clientHeight) {
          box.scrollTop = top - box.clientHeight / 2;
        }
      }
      shownPass = p;
      drawRows();
    }

    // Draws step `step`; while the reader predicts, the table shows only the
    // passes already played, since the rest would give the answers away.
    // `finished`: beside a longer run, this one is done.
    function render(step, predicting, finished) {
      const s = describe(step);
      const shown = shownArray(s);
      last = { s: s, shown: shown };
      e.position.textContent = finished ? "sorted after " + plural(T, "step", "steps") : "step " + step + " of " + T;
      let narration = s.pass < 0 ? opening : s.words;
      if (step === T && P > 0) {
        narration += ". The array is sorted, " + order.name + ".";
      }
      if (!addsUp && step === T) {
        narration += " (These steps do not add up to the results block's counts.)";
      }
      e.narration.textContent = narration;
      if (e.variables) {
        e.variables.firstChild.textContent = s.pass < 0
          ? "i = " + NONE + ", j = " + NONE + ", key = " + NONE
          : "i = " + (s.pass + 1) + ", j = " + s.hole + ", key = " + held[s.pass];
      }
      e.compares.textContent = "Number of compares = " + s.compares;
      e.swaps.textContent = "Number of swaps = " + s.swaps;
      if (e.listing) {
        // Inside a pass, the array as the last pass left it.
        const after = s.pass < 0 ? -1 : s.passEnds ? s.pass : s.pass - 1;
        e["listing-label"].textContent =
          after < 0 ? "Our original list of numbers (unsorted):" : "After pass " + (after + 1) + ":";
        e.listing.textContent = listingOf(s.passEnds ? shown : after < 0 ? values : arrayAtPass(s.pass));
      }
      drawPictures(s, shown);
      if (e.passes) {
        rowsUpTo = !predicting ? P : s.pass < 0 ? 0 : s.passEnds ? s.pass + 1 : s.pass;
        if (e["pass-note"]) {
          e["pass-note"].hidden = rowsUpTo === P;
        }
        showPass(s.pass);
        // This run's own compares, pass by pass, only once the table shows them all.
        e["pass-sum"].textContent = passSum(rowsUpTo === P);
      }
      s.sentence = compareSentence(s);
      return s;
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
      // What the page around the run reads of it: its size, its passes, its words.
      Object.assign(run, {
        T: T, P: P, N: N, held: held, down: down, stop: stop, firstStep: firstStep, passMoved: passMoved,
        order: order, words: words, bounds: data.bounds, inversions: inversions,
      });

      e["compare-scale"].textContent =
        "(any " + plural(N, "value", "values") + ": fewest " + data.bounds.fewestCompares + " (best case, " +
        order.best + "), most " + data.bounds.mostCompares + " (worst case, " + order.worst + "))";
      e["swap-scale"].textContent =
        "(fewest " + data.bounds.fewestSwaps + ", most " + data.bounds.mostSwaps + ")";
      e["swap-meaning"].textContent = words.swapMeaning;
      if (e["listing-box"]) {
        // A long listing folds away, so that the table stays near the bars.
        e["listing-box"].open = N <= 64;
      }
      opening =
        N === 1
          ? words.nothingToSort
          : plural(N, "value", "values") + " to sort, " + order.name + ", in " +
            plural(P, "pass", "passes") + ". Step forward to pick up the first held value.";
      last = null;
      shownPass = -1;
      built = "";
      rowsUpTo = 0;
      if (e["pass-box"]) {
        e["pass-box"].scrollTop = 0;
      }
      fit();
    }

    return Object.assign(run, {
      load: load, render: render, describe: describe, passOf: passOf, arrayAtPass: arrayAtPass, fit: fit,
      // The height of its bars, in CSS pixels, both pictures' where both are shown.
      barsHeight: () => main.barsHeight + (e.zoom.hidden ? 0 : zoom.barsHeight),
      // The position of the bar a click fell on, in either picture, or -1.
      barAt: (event) => {
        const pic = [main, zoom].find((p) => p && p.svg.contains(event.target));
        return pic ? barAt(pic, event) : -1;
      },
    });
  }

  // ---- the page: one clock and one set of controls for the runs shown ----
  // A second run beside the first (the data's "versus") is a second makeRun
  // over the elements named as the first's with "-2": step K shows step K of
  // each, and a run that has finished keeps its last. The quiz asks of the
  // first run; the pass keys go by the passes of both.
  // The second run's elements are the first's, each id with "-2": its
  // column of the array, its listing and its table of passes.
  function secondOf(id) {
    const copy = $(id).cloneNode(true);
    for (const element of copy.querySelectorAll("[id]")) {
      element.id += "-2";
    }
    copy.id = id.replace(/-1$/, "-2");
    copy.hidden = true;
    $(id).parentNode.appendChild(copy);
    return copy;
  }
  const copy = secondOf("run-1");
  copy.querySelector(".run-heading").hidden = false;
  copy.querySelector(".bars").removeAttribute("tabindex");
  copy.querySelector(".counts p:last-child").hidden = true; // what a swap is, said once
  secondOf("listing-run-1");
  secondOf("pass-run-1");
  // The table of both: a row for each figure, as the terminal's table has them.
  for (const label of ["Number of elements (N)", "Number of compares", "Number of swaps", "Inversions",
    "Fewest compares for N values", "Most compares for N values", "Fewest swaps for N values",
    "Most swaps for N values"]) {
    const row = $("both-runs").tBodies[0].insertRow();
    row.appendChild(document.createElement("th")).textContent = label;
    row.cells[0].scope = "row";
    row.insertCell();
    row.insertCell();
  }
  const first = makeRun($);
  const second = makeRun((name) => $(name + "-2"));
  let runs = [first];
  let versus = null; // the data's "versus" while two runs are shown
  const both = $("both-runs").tBodies[0].rows;
  const scrubber = $("scrubber");
  const codeLines = {};
  for (const li of $("pseudocode").children) {
    codeLines[li.dataset.line] = li;
  }

  let T = 0; // the last step of the longest run
  let current = -1;
  const speeds = [0.5, 1, 2, 4, 8, 16, 32, 64, 128];
  // The quiz: a question at each pass's heading until it is answered.
  let answered = new Uint8Array(0);
  let asking = -1; // the pass whose question is shown
  let right = 0;
  let asked = 0;
  let resumeAfterAnswer = false; // a question paused the player
  let nagging = false; // the verdict line asks for a guess first
  let verdictPass = -1; // the pass the verdict line explains

  // The quiz asks where a predicting reader chooses, and where a room votes.
  function asks() {
    return $("predict").checked || $("vote").checked;
  }
  function voting() {
    return $("vote").checked;
  }

  function show(step) {
    const predicting = asks();
    let s = null;
    const marks = {}; // the runs at each line of the code
    const sentences = [];
    runs.forEach((run, k) => {
      const shown = run.render(Math.min(step, run.T), predicting && run === first, runs.length > 1 && step >= run.T);
      s = s || shown;
      sentences.push(step > run.T ? "" : shown.sentence);
      for (const name of shown.lines) {
        marks[name] = (marks[name] ? marks[name] + " " : "") + (k + 1);
      }
      // The table of both: the counts so far.
      both[1].cells[k + 1].textContent = String(shown.compares);
      both[2].cells[k + 1].textContent = String(shown.swaps);
    });
    for (const name in codeLines) {
      codeLines[name].classList.toggle("current", s.lines.indexOf(name) >= 0);
      if (runs.length > 1 && marks[name]) {
        codeLines[name].dataset.runs = marks[name];
      } else {
        delete codeLines[name].dataset.runs;
      }
    }
    $("sentence").textContent = versus && step >= T ? versus.sentence : "";
    // From the end of the shorter run on, the presentation view shows the
    // table of both, and makes room for it.
    const ended = versus !== null && step >= Math.min(first.T, second.T);
    if ($("both").classList.contains("ended") !== ended) {
      $("both").classList.toggle("ended", ended);
      if (presenting) {
        fitAll();
      }
    }
    // The sentence under the code: what this step's compare gave, in each run.
    $("compare-meaning").textContent = runs.length > 1
      ? sentences.map((text, k) => (text ? "Run " + (k + 1) + ": " + text + "." : "")).filter(Boolean).join(" ")
      : sentences[0] ? sentences[0] + "." : "";
    $("runs-where").textContent = runs.length > 1 ? whereRunsAre(step) : "";
    showQuiz(s);
    setPlayButton();
  }

  // Where each run is, said when they are in different passes.
  function whereRunsAre(step) {
    const where = runs.map((run) => {
      const at = Math.min(step, run.T);
      return at === 0 ? "at the start" : step >= run.T ? "sorted" : "in pass " + (run.passOf(at) + 1);
    });
    return where[0] === where[1] ? "" : "Run 1 is " + where[0] + ", run 2 " + where[1] + ".";
  }

  function askingPass(s) {
    if (!asks() || s.kind !== "heading" || answered[s.pass] === 1) {
      return -1;
    }
    return s.pass;
  }

  function say(text, kind, pass) {
    $("verdict").className = kind;
    $("verdict").textContent = text;
    nagging = kind === "nag";
    verdictPass = pass === undefined ? -1 : pass;
  }

  function showQuiz(s) {
    // An answer's explanation stays with its pass.
    if (verdictPass >= 0 && s.pass !== verdictPass) {
      say("", "");
    }
    const p = askingPass(s);
    if (p === asking) {
      return;
    }
    asking = p;
    // A new question puts away the last one's explanation; a request for a
    // guess goes with its question.
    if (p >= 0 || nagging) {
      say("", "");
    }
    const quiz = $("quiz");
    // Presenting, the bars make room for a question, and take it back.
    const refit = presenting && (p >= 0 || !quiz.hidden);
    quiz.hidden = p < 0;
    if (p < 0) {
      $("question").textContent = "";
      $("choices").textContent = "";
      if (refit) {
        fitAll();
      }
      return;
    }
    const i = p + 1;
    const choices = $("choices");
    choices.textContent = "";
    // A vote takes no answer here: the room votes, and Reveal shows the answer.
    const vote = voting();
    choices.hidden = vote;
    $("reveal-line").hidden = !vote;
    for (let position = 1; position <= (vote ? 0 : i + 1); ++position) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = String(position);
      button.setAttribute("aria-label", "position " + position);
      button.addEventListener("click", () => answer(p, position));
      choices.appendChild(button);
    }
    $("question").textContent =
      "Pass " + i + " holds " + first.held[p] + ". Where will it go down? " + (vote ? "Vote for" : "Choose") +
      " a position from 1 to " + (i + 1) + ".";
    if (refit) {
      fitAll();
    }
    // Where a screen reader meets the question: on its choices, or the reveal.
    (vote ? $("reveal") : choices.firstChild).focus();
  }

  // The step a move on to `target` may reach: while predicting, never past
  // a question not yet answered, so every way forward stops at the next
  // question and none passes an open one.
  function reachable(target) {
    if (!asks() || target <= current) {
      return target;
    }
    for (let p = current < 1 ? 0 : first.passOf(current); p < first.P && first.firstStep[p] <= target; ++p) {
      if (first.firstStep[p] >= current && answered[p] === 0) {
        return first.firstStep[p];
      }
    }
    return target;
  }

  function goTo(step, by) {
    const wanted = Math.min(Math.max(step, 0), T);
    const target = reachable(wanted);
    if (target < wanted && target === current && by !== PLAYER) {
      // Held at a question: say so, where the answer is given.
      stopPlaying();
      if (voting()) {
        say("Reveal the answer first (r).", "nag");
        $("reveal").focus();
      } else {
        say("Choose a position first, or turn Predict off.", "nag");
        if ($("choices").firstChild) {
          $("choices").firstChild.focus();
        }
      }
    }
    if (target !== current) {
      if (by === BY_HAND) {
        resumeAfterAnswer = false;
      }
      current = target;
      show(current);
    }
    scrubber.value = String(current);
    scrubber.setAttribute("aria-valuetext", "step " + current + " of " + T);
    writeAddress();
  }

  // The step into the address (address.js writes it): at once when it moves
  // by hand or play stops, a few times a second while playing.
  function writeAddress() {
    address.writeStep(current, playing);
  }

  function forward() {
    goTo(current + 1, BY_HAND);
  }
  function back() {
    goTo(current - 1, BY_HAND);
  }
  // The pass keys go to the nearest step where a pass begins, in either run.
  function startAfter(run, x) {
    const p = run.passOf(x);
    if (run.P === 0) {
      return Infinity;
    }
    return run.firstStep[p] > x ? run.firstStep[p] : p + 1 < run.P ? run.firstStep[p + 1] : Infinity;
  }
  function startBefore(run, x) {
    const p = run.passOf(x - 1);
    return run.P > 0 && run.firstStep[p] < x ? run.firstStep[p] : 0;
  }
  function nextPass() {
    goTo(Math.min(Math.min.apply(null, runs.map((run) => startAfter(run, current))), T), BY_HAND);
  }
  function previousPass() {
    goTo(Math.max.apply(null, runs.map((run) => startBefore(run, current))), BY_HAND);
  }
  // The step of the first run the quiz and the player look at.
  function firstAt(step) {
    return first.describe(Math.min(step, first.T));
  }

  // Why pass p's value went down where it did: the compare that stopped
  // it, or the front.
  function why(p) {
    const held = first.held[p];
    const moved = first.passMoved[p];
    const words = first.order;
    if (first.stop[p] === null) {
      return held + " is " + words.stops + " than every value before it, so it passes them all to the front.";
    }
    const other = first.arrayAtPass(p)[first.down[p] - 1];
    const passed =
      moved === 0 ? "" : "passes " + plural(moved, words.passes + " value", words.passes + " values") + ", then ";
    return first.stop[p] === 0
      ? held + " " + passed + "stops at " + other + ", which is equal: an equal value is never passed."
      : held + " " + passed + "stops at " + other + ", which is " + words.stops + ".";
  }

  function answer(p, position) {
    if (answered[p] === 1 || voting()) {
      return;
    }
    answered[p] = 1;
    ++asked;
    const place = first.down[p] + 1;
    const held = first.held[p];
    show(current); // the question goes
    if (position === place) {
      ++right;
      say("Right: " + held + " goes down at position " + place + ". " + why(p), "right", p);
    } else {
      say("Not this time: you chose position " + position + "; " + held + " goes down at position " + place +
        ". " + why(p), "wrong", p);
    }
    const score = $("score");
    score.hidden = false;
    score.textContent = "Score: " + right + " of " + asked;
    playOutPass(p);
  }

  // The class vote's answer, shown when the room has voted; no score is kept.
  function reveal() {
    const p = asking;
    if (p < 0 || !voting() || answered[p] === 1) {
      return;
    }
    answered[p] = 1;
    show(current); // the question goes
    say("The answer: " + first.held[p] + " goes down at position " + (first.down[p] + 1) + ". " + why(p), "answer");
    playOutPass(p);
  }

  function playOutPass(p) {
    $("play").focus();
    // The pass plays out at the chosen speed, on from there if it was playing.
    startPlaying(resumeAfterAnswer ? T : first.firstStep[p + 1] - 1, interval());
    resumeAfterAnswer = false;
  }

  // ---- the clock: play times each step by the clock, not by the time it
  // took to draw the last one. Each frame shows the step due at its time,
  // however many steps that is on from the last frame. ----
  let playing = false;
  let frame = 0;
  let playUntil = 0; // the step the player stops at
  let playFrom = 0; // the step the clock counts from
  let playStart = -1; // the time of the first frame, once there is one
  let playWait = 0; // milliseconds from that frame to the first step

  function interval() {
    return 1000 / speeds[Number($("speed").value)];
  }
  // While play waits at a question it says so.
  function setPlayButton() {
    const text = playing ? "Pause " : resumeAfterAnswer && asking >= 0 ? "Waiting for an answer " : "Play ";
    const words = $("play").firstChild;
    if (words.textContent !== text) {
      words.textContent = text;
    }
  }
  function stopPlaying() {
    if (playing) {
      cancelAnimationFrame(frame);
      playing = false;
      setPlayButton();
      writeAddress();
    }
  }
  function tick(time) {
    if (playStart < 0) {
      playStart = time;
    }
    const elapsed = time - playStart - playWait;
    const due = elapsed < 0 ? 0 : Math.floor(elapsed / interval()) + 1;
    goTo(Math.min(playFrom + due, playUntil), PLAYER);
    if (current < playUntil && askingPass(firstAt(current)) >= 0) {
      // Paused by the question, to play on once it is answered.
      resumeAfterAnswer = true;
      stopPlaying();
    } else if (current >= playUntil) {
      stopPlaying();
    } else {
      frame = requestAnimationFrame(tick);
    }
  }
  // Plays on to step `until`, the first step `wait` milliseconds from now.
  function startPlaying(until, wait) {
    stopPlaying();
    playUntil = until;
    playFrom = current;
    playStart = -1;
    playWait = wait;
    playing = true;
    frame = requestAnimationFrame(tick);
    setPlayButton();
  }
  function togglePlay() {
    if (playing) {
      stopPlaying();
      return;
    }
    if (current >= T) {
      goTo(0, BY_HAND);
    }
    if (reachable(current + 1) === current) {
      goTo(current + 1, BY_HAND); // held: it says why
      return;
    }
    startPlaying(T, 0);
  }
  function showSpeed() {
    const speed = speeds[Number($("speed").value)];
    $("speed-text").textContent =
      speed === 0.5 ? "1 step every 2 seconds" : plural(speed, "step", "steps") + " a second";
    // At the new speed from here, the next step one new interval on.
    if (playing) {
      startPlaying(playUntil, interval());
    }
  }

  // ---- the presentation view: the bars, the words, the variables, the
  // code and the step controls, large, and nothing else; with two runs,
  // each run's name and counts, and the table of both once one has ended.
  // The address says whether it is on (&present), and whether the quiz is
  // a class vote (&vote): set here as the address has it (and written with
  // the next step), and written at once where a key or a click toggles it. ----
  function setPresent(on) {
    presenting = Boolean(on);
    document.documentElement.classList.toggle("present", presenting);
    $("present").setAttribute("aria-pressed", String(presenting));
    if (!presenting) {
      setBlank(false);
    }
    address.set({ present: presenting ? "" : null }, "page");
    fitAll();
  }
  function togglePresent() {
    setPresent(!presenting);
    address.write();
  }
  function setVote(on) {
    if ($("vote").checked !== Boolean(on)) {
      $("vote").checked = Boolean(on);
      newQuiz();
    }
    address.set({ vote: on ? "" : null }, "page");
  }
  // A clicker's blank key (b or .) puts the screen away, and back.
  function setBlank(on) {
    $("blank").hidden = !on;
  }
  // The list of keys: the controls' own, and those a room needs.
  for (const control of document.querySelectorAll("#controls [aria-keyshortcuts]")) {
    $("key-items").appendChild(document.createElement("li")).append(
      control.querySelector("kbd").cloneNode(true), " " + control.firstChild.textContent);
  }
  function showKeys() {
    $("key-list").showModal();
  }
  function fitAll() {
    presentBars = 1;
    for (const run of runs) {
      run.fit();
    }
    // The bars grow, or shrink, by what the view is short of the screen's
    // height, a little kept for narration a line longer at another step;
    // again where the code's column, not the bars, set the view's height.
    for (let round = 0; presenting && round < 4; ++round) {
      const bottom = document.querySelector("main").getBoundingClientRect().bottom + scrollY;
      const padding = parseFloat(getComputedStyle(document.body).paddingBottom);
      const room = innerHeight - padding - 0.005 * innerHeight - bottom;
      if (Math.abs(room) < 2) {
        break;
      }
      const tall = Math.max(...runs.map((run) => run.barsHeight()), 1);
      presentBars = Math.max(0.3, (presentBars * (tall + room)) / tall);
      for (const run of runs) {
        run.fit();
      }
    }
  }
  addEventListener("resize", fitAll);
  if (window.ResizeObserver) {
    let width = 0;
    new ResizeObserver((entries) => {
      if (entries[0].contentRect.width !== width) {
        width = entries[0].contentRect.width;
        fitAll();
      }
    }).observe($("bars"));
  }

  // After new values from the panel, the keys step them.
  function focusSteps() {
    $("bars").focus();
  }

  // Takes in a new input, one run or two, and starts again from nothing at
  // step `step`.
  function load(data, step) {
    stopPlaying();
    versus = data.versus || null;
    runs = versus ? [first, second] : [first];
    // Laid out for one run or two before either is measured.
    document.documentElement.classList.toggle("versus", versus !== null);
    for (const id of ["run-2", "both", "run-heading", "listing-run-2", "pass-run-2", "listing-run-heading",
      "listing-run-heading-2", "pass-run-heading", "pass-run-heading-2"]) {
      $(id).hidden = versus === null;
    }
    first.load(data);
    T = first.T;
    let sign = first.order.sign;
    let about = first.order.about;
    if (versus) {
      second.load(versus.run);
      T = Math.max(T, second.T);
      versus.labels.forEach((label, k) => {
        const suffix = k ? "-2" : "";
        for (const id of ["run-heading", "listing-run-heading", "pass-run-heading"]) {
          $(id + suffix).textContent = "Run " + (k + 1) + ": " + label;
        }
        $("pass-box" + suffix).setAttribute("aria-label", "Table of the passes of run " + (k + 1) + ", scrolls");
        $(k ? "both-label-2" : "both-label").textContent = label;
      });
      [first, second].forEach((run, k) => {
        const figures = [run.N, 0, 0, run.inversions, run.bounds.fewestCompares, run.bounds.mostCompares,
          run.bounds.fewestSwaps, run.bounds.mostSwaps];
        figures.forEach((figure, row) => {
          both[row].cells[k + 1].textContent = String(figure);
        });
      });
      if (second.order.name !== first.order.name) {
        sign += " (run 1), " + second.order.sign + " (run 2)";
        about += ", and beside it into " + second.order.about;
      }
    }
    scrubber.max = String(T);
    $("compare-sign").textContent = sign;
    $("order-name").textContent = about;
    answered = new Uint8Array(first.P);
    asking = -1;
    resumeAfterAnswer = false;
    $("quiz").hidden = true;
    say("", "");
    handout.fill(data); // drawn when printed
    current = -1;
    goTo(step, ADDRESS);
    if (presenting) {
      fitAll();
    }
    if (document.activeElement && document.activeElement.closest("#input-panel")) {
      focusSteps();
    }
  }

  $("first").addEventListener("click", () => goTo(0, BY_HAND));
  $("last").addEventListener("click", () => goTo(T, BY_HAND));
  $("back").addEventListener("click", back);
  $("forward").addEventListener("click", forward);
  $("next-pass").addEventListener("click", nextPass);
  $("previous-pass").addEventListener("click", previousPass);
  $("play").addEventListener("click", togglePlay);
  $("present").addEventListener("click", togglePresent);
  $("keys").addEventListener("click", showKeys);
  $("key-list-close").addEventListener("click", () => $("key-list").close());
  $("reveal").addEventListener("click", reveal);
  $("speed").addEventListener("input", showSpeed);
  scrubber.addEventListener("input", () => {
    stopPlaying();
    goTo(Number(scrubber.value), BY_HAND);
  });
  // Predict or the vote turned on or off: a new quiz, with a new score.
  function newQuiz() {
    say("", "");
    if (asks()) {
      answered.fill(0);
      right = 0;
      asked = 0;
      $("score").hidden = true;
    }
    asking = -2;
    show(current);
  }
  $("predict").addEventListener("change", newQuiz);
  $("vote").addEventListener("change", () => {
    newQuiz();
    setVote($("vote").checked);
    address.write();
  });
  for (const box of [$("bars"), $("zoom-bars")]) {
    box.addEventListener("click", (event) => {
      const p = askingPass(firstAt(current));
      const k = first.barAt(event);
      // Any position from the front to the held value's own.
      if (p >= 0 && k >= 0 && k <= p + 1) {
        answer(p, k + 1);
      }
    });
  }

  // Where typing goes, the keys are the field's own.
  function takesText(element) {
    if (element.isContentEditable || element.tagName === "TEXTAREA" || element.tagName === "SELECT") {
      return true;
    }
    return element.tagName === "INPUT" && ["button", "checkbox", "range", "radio"].indexOf(element.type) < 0;
  }

  document.addEventListener("keydown", (event) => {
    // The list of keys has its own (Escape closes it).
    if (event.altKey || event.ctrlKey || event.metaKey || $("key-list").open) {
      return;
    }
    const target = event.target;
    if (!$("blank").hidden && !takesText(target)) {
      // A blanked screen comes back at any key, which does nothing else.
      event.preventDefault();
      setBlank(false);
      return;
    }
    // Presenting, a clicker's PageDown and PageUp are one step, and its
    // blank key blanks; Shift with them goes by pass.
    const clicker = presenting && !event.shiftKey;
    const blank = presenting ? () => setBlank(true) : undefined;
    const actions = {
      ArrowRight: forward,
      ArrowLeft: back,
      Home: () => goTo(0, BY_HAND),
      End: () => goTo(T, BY_HAND),
      PageDown: clicker ? forward : nextPass,
      PageUp: clicker ? back : previousPass,
      " ": togglePlay,
      p: togglePresent,
      "?": showKeys,
      Escape: presenting ? togglePresent : undefined,
      b: blank,
      ".": blank,
      r: voting() && asking >= 0 ? reveal : undefined,
    };
    const action = actions[event.key];
    // As in a media player, Space plays and pauses on any of the page's
    // controls, a focused button included; but a choice of the quiz is
    // answered with Space as with Enter, the speed slider keeps its own
    // keys, the checkbox Space, and the pass table its paging.
    if (
      action === undefined ||
      takesText(target) ||
      target.closest("#experiment") !== null ||
      target === $("speed") ||
      (event.key === " " && (target.type === "checkbox" || $("choices").contains(target))) ||
      ((event.key === "PageUp" || event.key === "PageDown") && target.closest(".pass-box"))
    ) {
      return;
    }
    event.preventDefault();
    if (event.key !== " " && event.key !== "?") {
      stopPlaying();
    }
    action();
  });

  // The step the address gives; where it gives one refused, the step shown.
  function stepInAddress() {
    const step = address.step();
    return step === null ? Math.max(current, 0) : step;
  }

  // What the input panel, when the page has one, plays new values through;
  // the address as the page was opened at names the values it plays first.
  const view = {
    load: load, onAddress: null, focusSteps: focusSteps,
    setPresent: setPresent, setVote: setVote,
  };
  address.followPage(view);
  window.stepPage = view; // for the browser's console, and the tests, to drive it by
  addEventListener("hashchange", () => {
    // As the link given says, whatever was toggled since the last one.
    const given = address.reading();
    if ((given.get("present") === true) !== presenting) {
      setPresent(!presenting);
    }
    if ((given.get("vote") === true) !== voting()) {
      setVote(!voting());
    }
    if (view.onAddress === null || !view.onAddress(location.hash)) {
      const step = stepInAddress();
      stopPlaying();
      goTo(step, ADDRESS);
    }
  });

  showSpeed();
  load(JSON.parse($("sort-data").textContent), stepInAddress());
  document.documentElement.dataset.ready = "true";
  return view;
})();
