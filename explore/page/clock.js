"use strict";
// The clock: play times each step by the clock, not by the time it took to
// draw the last one. Each frame shows the step due at its time, however many
// steps that is on from the last frame. Its speed is the slider's (#speed),
// said beside it (#speed-text); the Play button says what play does.
import { plural } from "./common.js";
import { $ } from "./dom.js";

const speeds = [0.5, 1, 2, 4, 8, 16, 32, 64, 128];

// The clock of the page `page`, which gives current(), the step shown;
// goTo(step), which shows another; heldAt(step), whether a question holds
// play there, and waitForAnswer(), which it calls when one does; waiting(),
// whether play waits for an answer; and stopped(), which it calls when play
// stops.
export function makeClock(page) {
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
    const text = playing ? "Pause " : page.waiting() ? "Waiting for an answer " : "Play ";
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
      page.stopped();
    }
  }
  function tick(time) {
    if (playStart < 0) {
      playStart = time;
    }
    const elapsed = time - playStart - playWait;
    const due = elapsed < 0 ? 0 : Math.floor(elapsed / interval()) + 1;
    page.goTo(Math.min(playFrom + due, playUntil));
    const current = page.current();
    if (current < playUntil && page.heldAt(current)) {
      // Paused by the question, to play on once it is answered.
      page.waitForAnswer();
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
    playFrom = page.current();
    playStart = -1;
    playWait = wait;
    playing = true;
    frame = requestAnimationFrame(tick);
    setPlayButton();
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

  return {
    playing: () => playing, interval: interval, setPlayButton: setPlayButton, start: startPlaying,
    stop: stopPlaying, showSpeed: showSpeed,
  };
}
