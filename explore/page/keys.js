"use strict";
// The page's keys, as the list of keys (the ? key) gives them: the arrows
// step, Home and End go to the ends, PageUp and PageDown go by pass (by step
// for a clicker while presenting), Space plays and pauses, p presents, b and
// . blank the screen, r reveals a vote's answer. Where typing goes, and on
// the controls that have keys of their own, the keys are theirs.
import { $ } from "./dom.js";
import { presentation, setBlank, togglePresent } from "./present.js";
import { stopPlaying, togglePlay } from "./clock.js";
import { canReveal, reveal } from "./quiz.js";
import { BY_HAND, T, back, forward, goTo, nextPass, previousPass } from "./page.js";

// Where typing goes, the keys are the field's own.
function takesText(element) {
  if (element.isContentEditable || element.tagName === "TEXTAREA" || element.tagName === "SELECT") {
    return true;
  }
  return element.tagName === "INPUT" && ["button", "checkbox", "range", "radio"].indexOf(element.type) < 0;
}

// The list of keys (#key-list): the controls' own, and those a room needs.
export function listKeys() {
  for (const control of document.querySelectorAll("#controls [aria-keyshortcuts]")) {
    $("key-items").appendChild(document.createElement("li")).append(
      control.querySelector("kbd").cloneNode(true), " " + control.firstChild.textContent);
  }
}

export function showKeys() {
  $("key-list").showModal();
}

// Reads the page's keys: every key but Space and ? stops play first.
export function readKeys() {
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
    const clicker = presentation.on && !event.shiftKey;
    const blank = presentation.on ? () => setBlank(true) : undefined;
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
      Escape: presentation.on ? togglePresent : undefined,
      b: blank,
      ".": blank,
      r: canReveal() ? reveal : undefined,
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
}
