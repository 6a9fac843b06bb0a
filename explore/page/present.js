"use strict";
// The presentation view: the bars, the words, the variables, the code and
// the step controls, large, and nothing else; with two runs, each run's name
// and counts, and the table of both once one has ended. The address says
// whether it is on (&present): set here as the address has it (and written
// with the next step), and written at once where a key or a click toggles
// it. The bars take the height the rest of the view leaves.
import { address } from "./address.js";
import { $, root } from "./dom.js";
import { runs } from "./page.js";

// What the drawing of a run reads of it: whether it is on, and the bars'
// height at 1280x720 times `bars`, which fitAll() works out.
export const presentation = { on: false, bars: 1 };

// The presentation view sizes its text in units of the screen: 1 at
// 1280x720, as the style's --u; never so small that a phone cannot read it.
export function presentUnit() {
  return Math.max(0.6, Math.min(innerWidth / 1280, innerHeight / 720));
}

export function setPresent(on) {
  presentation.on = Boolean(on);
  root.classList.toggle("present", presentation.on);
  $("present").setAttribute("aria-pressed", String(presentation.on));
  if (!presentation.on) {
    setBlank(false);
  }
  address.set({ present: presentation.on ? "" : null }, "page");
  fitAll();
}
export function togglePresent() {
  setPresent(!presentation.on);
  address.write();
}
// A clicker's blank key (b or .) puts the screen away, and back.
export function setBlank(on) {
  $("blank").hidden = !on;
}
export function fitAll() {
  presentation.bars = 1;
  for (const run of runs) {
    run.fit();
  }
  // The bars grow, or shrink, by what the view is short of the screen's
  // height, a little kept for narration a line longer at another step;
  // again where the code's column, not the bars, set the view's height.
  for (let round = 0; presentation.on && round < 4; ++round) {
    const bottom = document.querySelector("main").getBoundingClientRect().bottom + scrollY;
    const padding = parseFloat(getComputedStyle(document.body).paddingBottom);
    const room = innerHeight - padding - 0.005 * innerHeight - bottom;
    if (Math.abs(room) < 2) {
      break;
    }
    const tall = Math.max(...runs.map((run) => run.barsHeight()), 1);
    presentation.bars = Math.max(0.3, (presentation.bars * (tall + room)) / tall);
    for (const run of runs) {
      run.fit();
    }
  }
}

// Lays the view out anew whenever its size changes.
export function followSize() {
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
}
