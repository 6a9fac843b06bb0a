"use strict";
// The quiz: at each pass's heading, while Predict is on, a question (#quiz):
// where will the held value go down? Answered by a choice or a click on the
// bars, it is scored (#score) and explained (#verdict), and the pass plays
// out. As a class vote (&vote in the address), the room votes and Reveal
// (r) shows the answer, unscored. Until a question is answered no way
// forward passes it.
import { plural } from "./common.js";
import { address } from "./address.js";
import { $, setText } from "./dom.js";
import { fitAll, presentation } from "./present.js";
import { interval, startPlaying } from "./clock.js";
import { T, current, first, show } from "./page.js";

// The quiz: a question at each pass's heading until it is answered.
let answered = new Uint8Array(0);
let asking = -1; // the pass whose question is shown
let right = 0;
let asked = 0;
let resumeAfterAnswer = false; // a question paused the player
let nagging = false; // the verdict line asks for a guess first
let verdictPass = -1; // the pass the verdict line explains

// The quiz asks where a predicting reader chooses, and where a room votes.
export function asks() {
  return $("predict").checked || $("vote").checked;
}
export function voting() {
  return $("vote").checked;
}

export function askingPass(s) {
  if (!asks() || s.kind !== "heading" || answered[s.pass] === 1) {
    return -1;
  }
  return s.pass;
}

export function say(text, kind, pass) {
  $("verdict").className = kind;
  setText("verdict", text);
  nagging = kind === "nag";
  verdictPass = pass === undefined ? -1 : pass;
}

export function showQuiz(s) {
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
  const refit = presentation.on && (p >= 0 || !quiz.hidden);
  quiz.hidden = p < 0;
  if (p < 0) {
    setText("question", "");
    setText("choices", "");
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
export function reachable(target) {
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

export function answer(p, position) {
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
export function reveal() {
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

// Predict or the vote turned on or off: a new quiz, with a new score.
export function newQuiz() {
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
export function setVote(on) {
  if ($("vote").checked !== Boolean(on)) {
    $("vote").checked = Boolean(on);
    newQuiz();
  }
  address.set({ vote: on ? "" : null }, "page");
}

// A new quiz for the input the first run has just taken in.
export function resetQuiz() {
  answered = new Uint8Array(first.P);
  asking = -1;
  resumeAfterAnswer = false;
  $("quiz").hidden = true;
  say("", "");
}

// Play held at a question, to play on once it is answered; the reader
// moving by hand, not to.
export function holdPlay() {
  resumeAfterAnswer = true;
}
export function byHand() {
  resumeAfterAnswer = false;
}
export function waiting() {
  return resumeAfterAnswer && asking >= 0;
}
export function canReveal() {
  return voting() && asking >= 0;
}
