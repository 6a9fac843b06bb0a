"use strict";
// The page's address: what it plays and where, as a link can share it:
// #values=5,3,9,1&step=4, #size=20&shape=few&seed=7&step=4, #step=4 (the
// page's own values); &order=smallest-first for the order the values are
// sorted into, &versus=reversed (or versus=4,8,1) for a run beside them.
// Read here alone, the same way at load and on every change, and written
// here alone.
//
// Reading: each piece between '&' is a key, up to its first '=', and its
// text, after it, each percent-decoded and nothing more, as the address
// spells them: a '+' is a plus (#size=+5 is --size +5), not a space as a
// form would read it. Each key has a reader, in the table below, that takes
// the key's text and gives its value or says what is wrong with it. A key
// given twice counts once, the last time, as the program takes the last of an option
// given twice (--size 5 --size 8 sorts 8) and as a link edited by hand by
// adding to its end means. A key refused, a key no part of the page reads,
// and an input the page cannot play are said in #address-message (in the
// input panel, or made under the step's position on a page without one).
// A key refused stays in the address as it was given, so that the link can
// be mended, until the part of the page it is for is set anew (the step is
// always the step shown). Nothing here quotes what it did not write unless
// the program's quoting would show it unchanged: the page without its
// module has no quoting, and the parts with the module quote through it.
//
// Writing: every key as the parts of the page last set it (a key given and
// not set since stays as it was given, so that a link's values are kept
// where nothing could play them), then the step, last. Two parts may write
// one key (the panel's shape and seed of generated values, the experiment's
// of its sweep): each sets its own, a part's leaving a key out takes out only
// its own (and the address given's), and where both have one, the one set
// last is written. While playing the
// address is written at most 4 times a second, and at most about 100 times
// in 10 seconds whatever happens (Chromium refuses, with a warning, more
// than about 200 replaceState calls in 10 s); it catches up with the step on
// screen as soon as it can, and at once when play stops.
//
// It runs before page.js, with or without the input panel; page.js hands it
// the view it turns the present and vote keys on and off with (followPage).
export const address = (function () {
  let page = null; // the page's setPresent and setVote
  // ---- the keys ----
  const keys = new Map(); // name -> { read(text) -> { value } | { problem }, follow, needs }

  // How a message names a key's text: quoted only where the program's
  // quoting (quoting.h) would show it unchanged, printable ASCII without a
  // backslash, up to its 32 characters; else by the key alone.
  function named(key, text) {
    return /^[\x20-\x5b\x5d-\x7e]{0,32}$/.test(text)
      ? "'" + text + "' (" + key + " in the address)"
      : "The address's " + key;
  }

  function asText(text) {
    return { value: text };
  }
  // The input panel reads these, with the program's reader, and says itself
  // what is wrong with them; a page without the panel cannot play them.
  function needsPanel() {
    return typeof window.sortModule === "object"
      ? ""
      : "This page was written without its input panel, so it plays its own values, not those the " +
          "address names";
  }

  // Registers key `name`: `read(text)` gives { value } or { problem: words };
  // `follow(value)`, if given, is called at load and whenever the value
  // changes (undefined where the address has none, or it was refused);
  // `needs()`, if given, says why the page cannot act on the key ("" when
  // it can). The address writes keys in the order registered.
  function register(name, key) {
    keys.set(name, key);
  }

  // A key without a value, as &present: its reader.
  function flag(name) {
    return (text) =>
      text === ""
        ? { value: true }
        : { problem: named(name, text) + " takes no value: the address says &" + name };
  }

  // The panel's input, its order and the run beside it; and the doubling
  // experiment's sweep, with the shape, seed and order it shares, and
  // &stopped for one stopped before its end (experiment.js reads them, and
  // says itself where the page cannot run it). In the order written:
  // #sweep=8..64&shape=all&repeat=2&seed=7&stopped, #size=20&shape=few&seed=7,
  // #values=5,3,9&order=smallest-first&versus=reversed.
  register("sweep", { read: asText });
  for (const name of ["values", "size", "shape", "repeat", "seed", "order", "versus"]) {
    register(name, name === "repeat" ? { read: asText } : { read: asText, needs: needsPanel });
  }
  register("stopped", { read: flag("stopped") });
  register("step", {
    read(text) {
      return /^[0-9]+$/.test(text)
        ? { value: Number(text) }
        : { problem: named("step", text) + " is not a step: a whole number from 0, as in step=12" };
    },
  });
  // The presentation view: &present, no value.
  register("present", {
    read: flag("present"),
    follow(on) {
      if (page) {
        page.setPresent(on === true);
      }
    },
  });
  // The class vote: &vote, no value.
  register("vote", {
    read(text) {
      return text === ""
        ? { value: true }
        : { problem: named("vote", text) + " takes no value: the address says &vote" };
    },
    follow(on) {
      if (page) {
        page.setVote(on === true);
      }
    },
  });

  // ---- reading ----
  // Percent-decoded; a text that cannot be (a '%' without two hex digits
  // after it, bytes that are not UTF-8) is taken as it stands, for its
  // reader to refuse.
  function percentDecoded(text) {
    try {
      return decodeURIComponent(text);
    } catch (error) {
      return text;
    }
  }

  // Each piece between '&' read alone, so that the writer can keep a piece
  // as it was given.
  function read(hash) {
    const pieces = new Map(); // name -> { text, piece }, the last of each name
    for (const piece of hash.replace(/^#/, "").split("&")) {
      if (piece === "") {
        continue;
      }
      const equals = piece.indexOf("=");
      const name = percentDecoded(equals < 0 ? piece : piece.slice(0, equals));
      pieces.delete(name);
      const text = equals < 0 ? "" : percentDecoded(piece.slice(equals + 1));
      pieces.set(name, { text: text, piece: piece });
    }
    const values = new Map();
    const problems = [];
    const unknown = [];
    for (const [name, given] of pieces) {
      const key = keys.get(name);
      if (key === undefined) {
        unknown.push(name);
        continue;
      }
      const reading = key.read(given.text);
      if (reading.problem !== undefined) {
        problems.push(reading.problem);
      } else {
        values.set(name, reading.value);
      }
    }
    return { hash: hash, pieces: pieces, values: values, problems: problems, unknown: unknown };
  }

  // The address as last given, at load or by a change, not as written since.
  let given = location.hash;
  let readingOf = null; // read(given)
  function reading() {
    if (readingOf === null || readingOf.hash !== given) {
      readingOf = read(given);
    }
    return readingOf;
  }

  // ---- saying ----
  const said = new Map(); // who -> its lines
  function messageElement(needed) {
    let element = document.getElementById("address-message");
    if (element === null && needed) {
      // A page without the input panel has none of its own.
      element = document.createElement("p");
      element.id = "address-message";
      element.setAttribute("aria-live", "assertive");
      const position = document.getElementById("position");
      position.parentNode.insertBefore(element, position.nextSibling);
    }
    return element;
  }
  // What `who` has to say about the address: a line, or a list of them
  // (none, or "", for nothing). What address.js itself says about the
  // address given is said as "address"; a part that plays other values by
  // hand clears it.
  function say(who, words) {
    said.set(who, [].concat(words).filter((line) => line));
    const lines = [].concat(...said.values());
    const element = messageElement(lines.length > 0);
    if (element === null) {
      return;
    }
    // One line each.
    element.textContent = "";
    for (const line of lines) {
      if (element.firstChild !== null) {
        element.appendChild(document.createElement("br"));
      }
      element.appendChild(document.createTextNode(line));
    }
    element.hidden = lines.length === 0;
    const box = element.closest("details");
    if (box !== null && lines.length > 0) {
      box.open = true;
    }
  }

  // What the address given asks that the page cannot do, said; and every
  // key's follower told of its value.
  let followed = new Map();
  function takeIn() {
    const now = reading();
    const words = now.problems.slice();
    if (now.unknown.length > 0) {
      words.push(
        (now.unknown.length === 1 ? "The address has a key" : "The address has keys") +
          " this page does not read; it reads " + Array.from(keys.keys()).join(", "),
      );
    }
    for (const [name, key] of keys) {
      const why = now.pieces.has(name) && key.needs ? key.needs() : "";
      if (why && words.indexOf(why) < 0) {
        words.push(why);
      }
    }
    say("address", words);
    for (const [name, key] of keys) {
      const value = now.values.get(name);
      if (key.follow && followed.get(name) !== value) {
        followed.set(name, value);
        key.follow(value);
      }
    }
  }

  // ---- writing ----
  const writes = { most: 100, perSecond: 4 };
  let tokens = writes.most;
  let tokensAt = performance.now();
  let lastWrite = -Infinity;
  let timer = null;
  let step = 0;
  // name -> (who set it -> the piece the address writes for it), the one
  // set last at the end; "given" for the address as given.
  let pieces = new Map();

  // The keys as the address given has them, until the parts set them.
  function adopt() {
    pieces = new Map();
    for (const [name, given] of reading().pieces) {
      if (name !== "step") {
        pieces.set(name, new Map([["given", given.piece]]));
      }
    }
  }

  function lastSet(name) {
    return Array.from(pieces.get(name).values()).pop();
  }
  function composed() {
    const written = [];
    for (const name of keys.keys()) {
      if (pieces.has(name)) {
        written.push(lastSet(name));
      }
    }
    for (const name of pieces.keys()) {
      if (!keys.has(name)) {
        written.push(lastSet(name));
      }
    }
    written.push("step=" + step);
    return "#" + written.join("&");
  }

  function waitBeforeWrite(playing) {
    const now = performance.now();
    tokens = Math.min(writes.most, tokens + ((now - tokensAt) * writes.perSecond) / 1000);
    tokensAt = now;
    const forTokens = tokens >= 1 ? 0 : ((1 - tokens) * 1000) / writes.perSecond;
    const forPlaying = playing ? lastWrite + 1000 / writes.perSecond - now : 0;
    return Math.max(forTokens, forPlaying, 0);
  }

  function write() {
    if (timer !== null) {
      clearTimeout(timer);
      timer = null;
    }
    const address = composed();
    if (location.hash !== address) {
      waitBeforeWrite(false);
      tokens -= 1;
      history.replaceState(null, "", address);
      // Taken once written, so that the next write is a full interval after
      // this one however long the machine took over it.
      lastWrite = performance.now();
    }
  }

  // The step on screen is `shown`; `playing` while the player moves it.
  function writeStep(shown, playing) {
    step = shown;
    const wait = waitBeforeWrite(playing);
    if (wait <= 0) {
      write();
    } else if (timer === null) {
      timer = setTimeout(write, wait);
    }
  }

  // Sets what the address writes for each key of `values`, as part `who`
  // has it: its text, "" for a key without a value (&present), null to leave
  // the key out (as `who`, and as given).
  function set(values, who) {
    for (const name in values) {
      const value = values[name];
      const by = pieces.get(name) || new Map();
      by.delete(who);
      by.delete("given");
      if (value !== null && value !== undefined) {
        by.set(who, value === "" ? name : name + "=" + encodeURIComponent(value).replace(/%2C/gi, ","));
      }
      if (by.size > 0) {
        pieces.set(name, by);
      } else {
        pieces.delete(name);
      }
    }
  }

  window.addEventListener("hashchange", () => {
    given = location.hash;
    adopt();
    takeIn();
  });
  adopt();
  // Once every script of the page has run (page.js shows the present view).
  queueMicrotask(takeIn);

  return {
    // The address as last given: has(name), and get(name), the value read
    // (undefined where it has none, or it was refused).
    reading() {
      const now = reading();
      return { has: (name) => now.pieces.has(name), get: (name) => now.values.get(name) };
    },
    // The step the address gives: 0 where it gives none, null where it gives one refused.
    step() {
      const now = reading();
      if (!now.pieces.has("step")) {
        return 0;
      }
      return now.values.has("step") ? now.values.get("step") : null;
    },
    // set(values, who): see above; who names the part ("panel", "experiment").
    set: set,
    writeStep: writeStep,
    // Writes the address now, with the step last written.
    write: write,
    say: say,
    // The page's view, whose setPresent(on) and setVote(on) the keys follow.
    followPage(view) {
      page = view;
    },
  };
})();
