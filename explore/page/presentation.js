"use strict";
// What the drawing of a run needs of the presentation view (present.js turns
// it on and off, and sizes the bars): whether it is on, and the bars' height
// at 1280x720 times `bars`, which fitAll() works out.
export const presentation = { on: false, bars: 1 };

// The presentation view sizes its text in units of the screen: 1 at
// 1280x720, as the style's --u; never so small that a phone cannot read it.
export function presentUnit() {
  return Math.max(0.6, Math.min(innerWidth / 1280, innerHeight / 720));
}
