"use strict";
// The clock: play times each step by the clock, not by the time it took to
// draw the last one. Each frame shows the step due at its time, however many
// steps that is on from the last frame. Its speed is the slider's (#speed),
// said beside it (#speed-text); the Play button says what play does.
import { plural } from "./common.js";
import { $ } from "./dom.js";
import { askingPass, holdPlay, reachable, waiting } from "./quiz.js";
import { BY_HAND, PLAYER, T, current, firstAt, goTo, writeAddress } from "./page.js";

const speeds = [0.5, 1, 2, 4, 8, 16, 32, 64, 128];

export let playing = false;
let frame = 0;
let playUntil = 0; // the step the player stops at
let playFrom = 0; // the step the clock counts from
let playStart = -1; // the time of the first frame, once there is one
let playWait = 0; // milliseconds from that frame to the first step

export function interval() {
  return 1000 / speeds[Number($("speed").value)];
}
// While play waits at a question it says so.
export function setPlayButton() {
  const text = playing ? "Pause " : waiting() ? "Waiting for an answer " : "Play ";
  const words = $("play").firstChild;
  if (words.textContent !== text) {
    words.textContent = text;
  }
}
export function stopPlaying() {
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
    holdPlay();
    stopPlaying();
  } else if (current >= playUntil) {
    stopPlaying();
  } else {
    frame = requestAnimationFrame(tick);
  }
}
// Plays on to step `until`, the first step `wait` milliseconds from now.
export function startPlaying(until, wait) {
  stopPlaying();
  playUntil = until;
  playFrom = current;
  playStart = -1;
  playWait = wait;
  playing = true;
  frame = requestAnimationFrame(tick);
  setPlayButton();
}
export function showSpeed() {
  const speed = speeds[Number($("speed").value)];
  $("speed-text").textContent =
    speed === 0.5 ? "1 step every 2 seconds" : plural(speed, "step", "steps") + " a second";
  // At the new speed from here, the next step one new interval on.
  if (playing) {
    startPlaying(playUntil, interval());
  }
}

// The Play button, and Space.
export function togglePlay() {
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
