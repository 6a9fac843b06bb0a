"use strict";
// One run: the steps of one input (model.js), drawn into the elements
// `find(name)` gives (null for a part this run does not show): its bars and
// marks (bars.js), its texts (texts.js) and its table of passes
// (pass_table.js). The page around the runs (page.js) steps each with
// render(step) and reads of it what the model offers.
import { makeModel } from "./model.js";
import { makePictures } from "./bars.js";
import { makePassTable } from "./pass_table.js";
import { makeTexts } from "./texts.js";

export function makeRun(find) {
  const e = {};
  for (const name of [
    "position", "narration", "variables", "bars", "zoom", "zoom-bars", "zoom-caption", "compares",
    "swaps", "compare-scale", "swap-scale", "swap-meaning", "listing-box", "listing-label", "listing",
    "pass-box", "passes", "pass-note", "pass-sum",
  ]) {
    e[name] = find(name);
  }
  const model = makeModel();
  const pictures = makePictures(e, model);
  const table = makePassTable(e, model);
  const texts = makeTexts(e, model);
  let last = null; // the step drawn last, to draw again at another size

  // Lays out and draws the step shown again, at the view's size.
  function fit() {
    pictures.layOut();
    if (last !== null) {
      pictures.draw(last.s, last.shown);
    }
    table.redraw();
  }

  // Draws step `step`; while the reader predicts, the table shows only the
  // passes already played. `finished`: beside a longer run, this one is done.
  function render(step, predicting, finished) {
    const s = model.describe(step);
    const shown = model.shownArray(s);
    last = { s: s, shown: shown };
    texts.show(s, shown, finished);
    pictures.draw(s, shown);
    table.show(s, predicting);
    s.sentence = model.compareSentence(s);
    return s;
  }

  // Takes in a new input.
  function load(data) {
    model.load(data);
    texts.load();
    last = null;
    table.reset();
    fit();
  }

  // What the page reads of the run: the model's figures and steps (read
  // through to it, as each input sets them), and the drawing's.
  return Object.assign(Object.create(model), {
    load: load, render: render, fit: fit, barsHeight: pictures.barsHeight, barAt: pictures.barAt,
  });
}
