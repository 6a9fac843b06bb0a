"use strict";
// The step-through page, its entry point: the runs shown (run/run.js, each
// replaying the steps of the counted sort of one input and drawing its own
// bars, marks, narration, variables, counts, listing and pass table), the
// step they show and the controls that move it, and the loading of an
// input. Around them: the clock (clock.js), the keys (keys.js), the quiz
// (quiz.js), the presentation view (present.js) and the address
// (address.js).
import { plural } from "./common.js";
import { address } from "./address.js";
import { handout } from "./handout.js";
import { $, on, setText, root } from "./dom.js";
import { fitAll, followSize, presentation, setBlank, setPresent, togglePresent } from "./present.js";
import { makeRun } from "./run/run.js";
import { listKeys, readKeys, showKeys } from "./keys.js";
import { playing, setPlayButton, showSpeed, stopPlaying, togglePlay } from "./clock.js";
import { answer, askingPass, asks, byHand, newQuiz, reachable } from "./quiz.js";
import { resetQuiz, reveal, say, setVote, showQuiz, voting } from "./quiz.js";

// Where play, the keys and the address move the page from.
export const BY_HAND = 0;
export const PLAYER = 1;
const ADDRESS = 2;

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
export const first = makeRun($);
const second = makeRun((name) => $(name + "-2"));
export let runs = [first];
let versus = null; // the data's "versus" while two runs are shown
const both = $("both-runs").tBodies[0].rows;
const scrubber = $("scrubber");
const codeLines = {};
for (const li of $("pseudocode").children) {
  codeLines[li.dataset.line] = li;
}

export let T = 0; // the last step of the longest run
export let current = -1;
export function show(step) {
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
  setText("sentence", versus && step >= T ? versus.sentence : "");
  // From the end of the shorter run on, the presentation view shows the
  // table of both, and makes room for it.
  const ended = versus !== null && step >= Math.min(first.T, second.T);
  if ($("both").classList.contains("ended") !== ended) {
    $("both").classList.toggle("ended", ended);
    if (presentation.on) {
      fitAll();
    }
  }
  // The sentence under the code: what this step's compare gave, in each run.
  setText("compare-meaning", runs.length > 1
    ? sentences.map((text, k) => (text ? "Run " + (k + 1) + ": " + text + "." : "")).filter(Boolean).join(" ")
    : sentences[0] ? sentences[0] + "." : "");
  setText("runs-where", runs.length > 1 ? whereRunsAre(step) : "");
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

export function goTo(step, by) {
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
      byHand();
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
export function writeAddress() {
  address.writeStep(current, playing);
}

export function forward() {
  goTo(current + 1, BY_HAND);
}
export function back() {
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
export function nextPass() {
  goTo(Math.min(Math.min.apply(null, runs.map((run) => startAfter(run, current))), T), BY_HAND);
}
export function previousPass() {
  goTo(Math.max.apply(null, runs.map((run) => startBefore(run, current))), BY_HAND);
}
// The step of the first run the quiz and the player look at.
export function firstAt(step) {
  return first.describe(Math.min(step, first.T));
}


followSize();
listKeys();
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
  root.classList.toggle("versus", versus !== null);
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
  setText("compare-sign", sign);
  setText("order-name", about);
  resetQuiz();
  handout.fill(data); // drawn when printed
  current = -1;
  goTo(step, ADDRESS);
  if (presentation.on) {
    fitAll();
  }
  if (document.activeElement && document.activeElement.closest("#input-panel")) {
    focusSteps();
  }
}

on("first", "click", () => goTo(0, BY_HAND));
on("last", "click", () => goTo(T, BY_HAND));
on("back", "click", back);
on("forward", "click", forward);
on("next-pass", "click", nextPass);
on("previous-pass", "click", previousPass);
on("play", "click", togglePlay);
on("present", "click", togglePresent);
on("keys", "click", showKeys);
on("key-list-close", "click", () => $("key-list").close());
on("reveal", "click", reveal);
on("speed", "input", showSpeed);
scrubber.addEventListener("input", () => {
  stopPlaying();
  goTo(Number(scrubber.value), BY_HAND);
});
// Predict or the vote turned on or off: a new quiz, with a new score.
on("predict", "change", newQuiz);
on("vote", "change", () => {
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

readKeys();

// The step the address gives; where it gives one refused, the step shown.
function stepInAddress() {
  const step = address.step();
  return step === null ? Math.max(current, 0) : step;
}

// What the input panel, when the page has one, plays new values through;
// the address as the page was opened at names the values it plays first.
export const page = {
  load: load, onAddress: null, focusSteps: focusSteps,
  setPresent: setPresent, setVote: setVote,
};
address.followPage(page);
window.stepPage = page; // for the browser's console, and the tests, to drive it by
addEventListener("hashchange", () => {
  // As the link given says, whatever was toggled since the last one.
  const given = address.reading();
  if ((given.get("present") === true) !== presentation.on) {
    setPresent(!presentation.on);
  }
  if ((given.get("vote") === true) !== voting()) {
    setVote(!voting());
  }
  if (page.onAddress === null || !page.onAddress(location.hash)) {
    const step = stepInAddress();
    stopPlaying();
    goTo(step, ADDRESS);
  }
});

showSpeed();
load(JSON.parse($("sort-data").textContent), stepInAddress());
root.dataset.ready = "true";
