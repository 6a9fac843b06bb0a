"use strict";
// The drawing of one run: its bars, the marks under them (key, j, j - 1 and
// i), the bracket over the sorted part, and, where the bars are too many to
// tell apart, a magnified window of them round the held value.
import { presentUnit, presentation } from "../present.js";
import { MINUS } from "../words.js";
import { px, setAttributes, svgElement } from "../dom.js";

// What each bar can be, in the order they are drawn: the held value last,
// so that its outline is on top.
const ROLES = ["unreached", "sorted", "shifted", "compared", "held", "placed"];
// The marks under the bars, one row each, named as the code names them.
const MARKS = ["key", "j", "j " + MINUS + " 1", "i"];
const BRACKET = "a[0..i" + MINUS + "1] sorted";

// The pictures of the run whose elements are `e` (its main bars e.bars, the
// window e.zoom and its bars and caption), of the steps of `model`.
export function makePictures(e, model) {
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
    const most = presentation.on ? 25 * u : 14;
    const markSize = presentation.on ? 25 * u : width < 500 ? 12 : 14;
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
    for (const v of model.values) {
      widest = Math.max(widest, String(v).length);
    }
    const valueSize = detail && fits(slot, widest) >= 7.5 ? Math.min(most, fits(slot, widest)) : 0;
    let every = 1;
    const digits = String(model.N).length;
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
    const barsHeight = presentation.on
      ? (pic === main && model.N > 20 ? 70 : model.N > 20 ? 110 : 160) * u * presentation.bars
      : Math.min(Math.max(0.2 * width, 70), pic === zoom ? 80 : 240);
    const span = Math.max(model.range.highest - model.range.lowest, 1);
    const unit = barsHeight / span;
    const zeroY = barTop + model.range.highest * unit;
    y = barTop + barsHeight + (model.range.lowest < 0 && valueSize ? valueSize + 4 : 0);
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
    setAttributes(pic.zero, { x1: 0, x2: px(width), y1: px(zeroY), y2: px(zeroY) });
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
      d[model.roleOf(s, from + k)] +=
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
      const at = model.markAt(s, m) - from;
      return pic.marked && at >= 0 && at < pic.count ? pad + (at + 0.5) * slot : null;
    });
    const rows = markRows(xs, pic.markWidths, pic.markGap);
    for (let m = 0; m < MARKS.length; ++m) {
      const mark = pic.marks[m];
      mark.setAttribute("visibility", xs[m] === null ? "hidden" : "visible");
      if (xs[m] !== null) {
        setAttributes(mark, { x: px(xs[m]), y: px(pic.markY + pic.markAscent + rows[m] * pic.markPitch) });
      }
    }
    // While a pass runs, a[0..i-1] is sorted: bracketed over the main bars.
    const sortedPart = pic === main && s.pass >= 0 && s.step < model.T;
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
      setAttributes(pic.bracketLabel, { x: px(centre), y: px(pic.bracketY - pic.bracketSize * 0.3) });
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
      const from = Math.max(0, Math.min(centre - zoomSide, model.N - 1 - 2 * zoomSide));
      draw(zoom, s, shown, from);
      e["zoom-caption"].textContent =
        "Positions " + (from + 1) + " to " + (from + zoom.count) + " of " + model.N +
        ", magnified around the held value.";
    }
  }

  // Lays the pictures out anew, for the input's size and the view's.
  function layOutAll() {
    if (zoom) {
      e.zoom.hidden = model.N <= 20;
      if (model.N > 20) {
        layOut(zoom, 2 * zoomSide + 1, true, model.N > 64 || presentation.on);
      }
    }
    if (main) {
      const detail = model.N <= 64 && !(presentation.on && model.N > 20);
      layOut(main, Math.max(model.N, 1), detail, detail);
    }
  }

  return {
    draw: drawPictures,
    layOut: layOutAll,
    // The height of its bars, in CSS pixels, both pictures' where both are shown.
    barsHeight: () => main.barsHeight + (e.zoom.hidden ? 0 : zoom.barsHeight),
    // The position of the bar a click fell on, in either picture, or -1.
    barAt: (event) => {
      const pic = [main, zoom].find((p) => p && p.svg.contains(event.target));
      return pic ? barAt(pic, event) : -1;
    },
  };
}
