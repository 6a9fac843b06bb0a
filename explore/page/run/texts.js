"use strict";
// One run's texts: the step's position, its narration, the variables line,
// the counts and their scales, and the listing of the array as the last pass
// left it.
import { plural } from "../common.js";
import { NONE, listingOf } from "../words.js";

export function makeTexts(e, model) {
  let opening = "";

  // Says step s, whose array is `shown`; `finished`: beside a longer run,
  // this one is done.
  function show(s, shown, finished) {
    const step = s.step;
    const T = model.T;
    const P = model.P;
    e.position.textContent = finished ? "sorted after " + plural(T, "step", "steps") : "step " + step + " of " + T;
    let narration = s.pass < 0 ? opening : s.words;
    if (step === T && P > 0) {
      narration += ". The array is sorted, " + model.order.name + ".";
    }
    if (!model.addsUp && step === T) {
      narration += " (These steps do not add up to the results block's counts.)";
    }
    e.narration.textContent = narration;
    if (e.variables) {
      e.variables.firstChild.textContent = s.pass < 0
        ? "i = " + NONE + ", j = " + NONE + ", key = " + NONE
        : "i = " + (s.pass + 1) + ", j = " + s.hole + ", key = " + model.held[s.pass];
    }
    e.compares.textContent = "Number of compares = " + s.compares;
    e.swaps.textContent = "Number of swaps = " + s.swaps;
    if (e.listing) {
      // Inside a pass, the array as the last pass left it.
      const after = s.pass < 0 ? -1 : s.passEnds ? s.pass : s.pass - 1;
      e["listing-label"].textContent =
        after < 0 ? "Our original list of numbers (unsorted):" : "After pass " + (after + 1) + ":";
      e.listing.textContent = listingOf(s.passEnds ? shown : after < 0 ? model.values : model.arrayAtPass(s.pass));
    }
  }

  // Says what does not change from step to step of the input `model` has
  // just taken in.
  function load() {
    const N = model.N;
    const bounds = model.bounds;
    const order = model.order;
    const words = model.words;
    e["compare-scale"].textContent =
      "(any " + plural(N, "value", "values") + ": fewest " + bounds.fewestCompares + " (best case, " +
      order.best + "), most " + bounds.mostCompares + " (worst case, " + order.worst + "))";
    e["swap-scale"].textContent =
      "(fewest " + bounds.fewestSwaps + ", most " + bounds.mostSwaps + ")";
    e["swap-meaning"].textContent = words.swapMeaning;
    if (e["listing-box"]) {
      // A long listing folds away, so that the table stays near the bars.
      e["listing-box"].open = N <= 64;
    }
    opening =
      N === 1
        ? words.nothingToSort
        : plural(N, "value", "values") + " to sort, " + order.name + ", in " +
          plural(model.P, "pass", "passes") + ". Step forward to pick up the first held value.";
  }

  return { show: show, load: load };
}
