
"use strict";
// Replays the steps of the counted sort from what the program recorded of
// each pass: the value it held, where that value went down and the result of
// the compare that stopped it. Nothing here compares two values: a pass that
// moved its value `moved` places won `moved` compares, shifting one neighbour
// right each time, then lost one unless it reached the front, and put the
// value down if it moved. The words are the program's own templates.
(function () {
  // Everything below that depends on the values, set by load(data).
  let data = null;
  let values = [];
  let N = 0;
  let held = [];
  let down = [];
  let stop = [];
  let P = 0; // passes: N - 1
  let words = {};
  // Each pass's first step (its heading) and the counts before it; one more
  // entry than passes, for the end.
  let firstStep = new Int32Array(1);
  let comparesBefore = new Float64Array(1);
  let swapsBefore = new Float64Array(1);
  // What each pass did, from its record: the places its value moved, and
  // the compares and swaps that cost.
  let passMoved = new Int32Array(0);
  let passCompares = new Float64Array(0);
  let passSwaps = new Float64Array(0);
  let T = 0; // steps after step 0
  let addsUp = true;

  // The array as it stood when pass `startPass` began, kept so that stepping
  // within a pass, or on to the next, replays nothing twice.
  let startPass = 0;
  let start = new Int32Array(0);
  function arrayAtPass(p) {
    if (p < startPass) {
      start.set(values);
      startPass = 0;
    }
    for (; startPass < p; ++startPass) {
      const i = startPass + 1;
      const d = down[startPass];
      start.copyWithin(d + 1, d, i);
      start[d] = held[startPass];
    }
    return start;
  }

  function fill(template, fields) {
    return template.replace(/\{(pass|held|other|position)\}/g, (_, name) => String(fields[name]));
  }

  function passOf(step) {
    // The last pass whose first step is at or before `step`.
    let low = 0;
    let high = P - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (firstStep[middle] <= step) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  }

  // What step `step` is: its pass, how far the held value has moved, its
  // words, the counts after it, the lines of the code it runs and where the
  // held value (the hole) and the neighbour it was compared with stand.
  function describe(step) {
    if (step === 0 || P === 0) {
      return {
        step: 0, pass: -1, moved: 0, kind: "start", compares: 0, swaps: 0, lines: [],
        hole: -1, neighbour: -1, passEnds: false,
      };
    }
    const p = passOf(step);
    const i = p + 1;
    const r = step - firstStep[p];
    const moved = passMoved[p];
    const a = arrayAtPass(p);
    const fields = { pass: i, held: held[p], other: 0, position: 0 };
    const s = { step: step, pass: p, moved: 0, neighbour: -1, compares: comparesBefore[p], swaps: swapsBefore[p] };
    if (r === 0) {
      s.kind = "heading";
      s.word = "passHeading";
      fields.position = i + 1;
      s.lines = ["loop", "hold", "start"];
    } else if (r <= moved) {
      // The compare won, the neighbour copied one place right, j down by one.
      s.kind = "shift";
      s.moved = r;
      s.word = "movesRight";
      fields.other = a[i - r];
      s.neighbour = i - r + 1;
      s.compares += r;
      s.swaps += r;
      s.lines = ["compare", "shift", "left"];
    } else if (r === moved + 1 && stop[p] !== null) {
      s.kind = "stop";
      s.moved = moved;
      if (stop[p] === 0) {
        s.word = moved > 0 ? "stopsEqual" : "staysEqual";
      } else {
        s.word = moved > 0 ? "stopsSmaller" : "staysSmaller";
      }
      fields.other = a[down[p] - 1];
      fields.position = down[p] + 1;
      s.neighbour = down[p] - 1;
      s.compares += moved + 1;
      s.swaps += moved;
      // A value that stays is not put down: the test that it moved ends the pass.
      s.lines = moved > 0 ? ["compare"] : ["compare", "moved"];
    } else {
      s.kind = "place";
      s.moved = moved;
      s.word = "goesDown";
      fields.position = down[p] + 1;
      s.compares += passCompares[p];
      s.swaps += passSwaps[p];
      s.lines = ["moved", "place"];
    }
    s.hole = i - s.moved;
    s.words = fill(words[s.word], fields);
    s.passEnds = step === firstStep[p + 1] - 1;
    return s;
  }

  function listingOf(array) {
    let text = "";
    for (let k = 0; k < array.length; ++k) {
      text += array[k] + ", ";
    }
    return text;
  }

  function plural(count, one, many) {
    return count + " " + (count === 1 ? one : many);
  }

  // ---- what the page shows ----
  const $ = (id) => document.getElementById(id);
  const SVG = "http://www.w3.org/2000/svg";
  // The bars stand between top and height - bottom; the marks of i, j and
  // key, one row each, below them.
  const view = { width: 960, height: 250, top: 20, bottom: 22, mark: 22 };
  const markNames = ["i", "j", "key"];
  const markTop = view.height + 4;
  const fullHeight = markTop + markNames.length * view.mark;
  // Sizes on the screen, in CSS pixels, whatever the bars are scaled to.
  const labelPixels = { most: 14, fewest: 8, mark: 14 };
  // Around the compare, the magnified window shows this many positions either side.
  const zoomSide = 5;
  const zoomSlot = view.width / (2 * zoomSide + 1);
  const zoomMark = 26; // a row of marks in the window
  const zoomHeight = markTop + markNames.length * zoomMark + 8;
  let slot = 1;
  let labelled = true;
  let widest = 1; // characters of the widest value
  let marked = true; // the marks go under the bars themselves
  let unit = 1;
  let zeroY = 0;

  function svgElement(name, attributes) {
    const element = document.createElementNS(SVG, name);
    for (const key in attributes) {
      element.setAttribute(key, String(attributes[key]));
    }
    return element;
  }

  const svg = svgElement("svg", {
    viewBox: "0 0 " + view.width + " " + fullHeight,
    role: "img",
    "aria-label": "The array as bars, one per value, in its order",
  });
  $("bars").appendChild(svg);
  const zoomSvg = svgElement("svg", {
    viewBox: "0 0 " + view.width + " " + zoomHeight,
    role: "img",
    "aria-label": "The positions around the compare, magnified",
  });
  $("zoom-bars").appendChild(zoomSvg);
  let rects = [];
  let labels = [];
  let titles = [];
  let marks = [];
  let rows = [];
  let rowsShown = 0; // the pass table shows rows[0 .. rowsShown - 1]

  const codeLines = {};
  for (const li of $("pseudocode").children) {
    codeLines[li.dataset.line] = li;
  }
  const scrubber = $("scrubber");
  let opening = "";

  // ---- the state ----
  let current = -1;
  let shownPass = -2;
  let playing = null;
  let playUntil = 0; // the step the player stops at
  let resumeAfterAnswer = false; // a question paused the player
  let asking = -1; // the pass whose question is shown
  const speeds = [0.5, 1, 2, 4, 8, 16, 32, 64, 128];
  let answered = new Uint8Array(0); // 1 once a guess was made for the pass
  let right = 0;
  let asked = 0;

  function roleOf(s, k) {
    if (s.step === T) {
      return "sorted";
    }
    if (s.pass < 0) {
      return "unreached";
    }
    if (k > s.pass + 1) {
      return "unreached";
    }
    if (k === s.hole) {
      return s.kind === "place" ? "placed" : "held";
    }
    if (k === s.neighbour) {
      return "compared";
    }
    if (k > s.hole) {
      return "shifted";
    }
    return "sorted";
  }

  // Where each mark stands at this step, -1 for none: i the pass's position,
  // j the neighbour compared with, key the held value.
  function markAt(s, name) {
    if (s.pass < 0) {
      return -1;
    }
    if (name === "i") {
      return s.pass + 1;
    }
    return name === "j" ? s.neighbour : s.hole;
  }

  // The array as this step leaves it, the held value drawn in its hole.
  function shownArray(s) {
    if (s.pass < 0) {
      return values;
    }
    const a = Array.from(arrayAtPass(s.pass));
    a.splice(s.pass + 1, 1);
    a.splice(s.hole, 0, held[s.pass]);
    return a;
  }

  function barShape(v) {
    const height = Math.max(Math.abs(v) * unit, 1);
    return { y: v >= 0 ? zeroY - height : zeroY, height: height };
  }
  function labelY(v, shape) {
    return v >= 0 ? shape.y - 5 : shape.y + shape.height + 14;
  }

  // What each bar shows now, so that a step redraws only the bars it changed.
  let barValue = [];
  let barRole = [];
  function drawBars(s, shown) {
    for (let k = 0; k < N; ++k) {
      const v = shown[k];
      const role = roleOf(s, k);
      if (v === barValue[k] && role === barRole[k]) {
        continue;
      }
      const rect = rects[k];
      if (v !== barValue[k]) {
        const shape = barShape(v);
        rect.setAttribute("y", String(shape.y));
        rect.setAttribute("height", String(shape.height));
        if (marked) {
          labels[k].textContent = String(v);
          labels[k].setAttribute("y", String(labelY(v, shape)));
        }
      }
      rect.setAttribute("class", role);
      titles[k].textContent = "position " + (k + 1) + ": " + v + " (" + role + ")";
      barValue[k] = v;
      barRole[k] = role;
    }
    for (let m = 0; m < marks.length; ++m) {
      const at = markAt(s, markNames[m]);
      marks[m].setAttribute("visibility", at < 0 ? "hidden" : "visible");
      marks[m].setAttribute("x", String(Math.max(at, 0) * slot + slot / 2));
      marks[m].dataset.position = String(at);
    }
  }

  // Where one bar is narrower than can be seen: the few positions around
  // the held value, each labelled, with the marks under them.
  function drawZoom(s, shown) {
    const zoom = $("zoom");
    zoom.hidden = marked;
    if (marked) {
      return;
    }
    const centre = s.pass < 0 ? 0 : s.hole;
    const from = Math.max(0, Math.min(centre - zoomSide, N - 1 - 2 * zoomSide));
    const to = Math.min(N - 1, from + 2 * zoomSide);
    zoomSvg.textContent = "";
    for (let k = from; k <= to; ++k) {
      const x = (k - from) * zoomSlot;
      const v = shown[k];
      const shape = barShape(v);
      const role = roleOf(s, k);
      const rect = svgElement("rect", {
        x: x + zoomSlot * 0.15, width: zoomSlot * 0.7, y: shape.y, height: shape.height, class: role,
      });
      rect.appendChild(svgElement("title", {})).textContent =
        "position " + (k + 1) + ": " + v + " (" + role + ")";
      zoomSvg.appendChild(rect);
      const label = svgElement("text", { class: "value", x: x + zoomSlot / 2, y: labelY(v, shape), "font-size": 18 });
      label.textContent = String(v);
      zoomSvg.appendChild(label);
      const position = svgElement("text", { class: "position", x: x + zoomSlot / 2, y: view.height - 4 });
      position.textContent = "#" + (k + 1);
      zoomSvg.appendChild(position);
    }
    zoomSvg.appendChild(svgElement("line", { class: "zero", x1: 0, x2: view.width, y1: zeroY, y2: zeroY }));
    for (let m = 0; m < markNames.length; ++m) {
      const at = markAt(s, markNames[m]);
      if (at >= from && at <= to) {
        const mark = svgElement("text", {
          class: "marker", x: (at - from) * zoomSlot + zoomSlot / 2, y: markTop + (m + 1) * zoomMark,
        });
        mark.textContent = markNames[m];
        mark.dataset.position = String(at);
        zoomSvg.appendChild(mark);
      }
    }
    $("zoom-caption").textContent =
      "Positions " + (from + 1) + " to " + (to + 1) + " of " + N + ", magnified around the held value.";
  }

  function markPass(p) {
    if (p === shownPass) {
      return;
    }
    if (shownPass >= 0) {
      rows[shownPass].classList.remove("current");
      rows[shownPass].removeAttribute("aria-current");
    }
    shownPass = p;
    if (p < 0) {
      return;
    }
    const row = rows[p];
    row.classList.add("current");
    row.setAttribute("aria-current", "true");
    if (row.hidden) {
      return;
    }
    const box = $("pass-box");
    const top = row.offsetTop;
    if (top < box.scrollTop + 30 || top + row.offsetHeight > box.scrollTop + box.clientHeight) {
      box.scrollTop = top - box.clientHeight / 2;
    }
  }

  // While predicting, the table shows only the passes already played: what
  // the rest did would give the answers away.
  function showRows(s) {
    let upTo = P;
    if ($("predict").checked) {
      upTo = s.pass < 0 ? 0 : s.passEnds ? s.pass + 1 : s.pass;
    }
    for (let p = Math.min(upTo, rowsShown); p < Math.max(upTo, rowsShown); ++p) {
      rows[p].hidden = p >= upTo;
    }
    rowsShown = upTo;
    $("pass-note").hidden = upTo === P;
  }

  function askingPass(s) {
    if (!$("predict").checked || s.kind !== "heading" || answered[s.pass] === 1) {
      return -1;
    }
    return s.pass;
  }

  function showQuiz(s) {
    const p = askingPass(s);
    const quiz = $("quiz");
    if (p === asking) {
      return;
    }
    asking = p;
    if (p < 0) {
      quiz.hidden = true;
      return;
    }
    const i = p + 1;
    const choices = $("choices");
    choices.textContent = "";
    for (let position = 1; position <= i + 1; ++position) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = String(position);
      button.setAttribute("aria-label", "position " + position);
      button.addEventListener("click", () => answer(p, position));
      choices.appendChild(button);
    }
    quiz.hidden = false;
    $("question").textContent =
      "Pass " + i + " holds " + held[p] + ". Where will it go down? Choose a position from 1 to " +
      (i + 1) + ".";
    // Where a screen reader meets the question: on its choices.
    choices.firstChild.focus();
  }

  function render(step) {
    const s = describe(step);
    const shown = shownArray(s);
    $("position").textContent = "step " + step + " of " + T;
    let narration = s.pass < 0 ? opening : s.words;
    if (step === T && P > 0) {
      narration += ". The array is sorted, largest first.";
    }
    if (!addsUp && step === T) {
      narration += " (These steps do not add up to the results block's counts.)";
    }
    $("narration").textContent = narration;
    $("compares").textContent = "Number of compares = " + s.compares;
    $("swaps").textContent = "Number of swaps = " + s.swaps;
    if (s.pass < 0) {
      $("listing-label").textContent = "Our original list of numbers (unsorted):";
      $("listing").textContent = listingOf(values);
    } else if (s.passEnds) {
      $("listing-label").textContent = "After pass " + (s.pass + 1) + ":";
      $("listing").textContent = listingOf(shown);
    } else {
      // Inside a pass, the array as the last pass left it.
      $("listing-label").textContent =
        s.pass === 0 ? "Our original list of numbers (unsorted):" : "After pass " + s.pass + ":";
      $("listing").textContent = listingOf(arrayAtPass(s.pass));
    }
    drawBars(s, shown);
    drawZoom(s, shown);
    for (const name in codeLines) {
      codeLines[name].classList.toggle("current", s.lines.indexOf(name) >= 0);
    }
    showRows(s);
    markPass(s.pass);
    scrubber.value = String(step);
    scrubber.setAttribute("aria-valuetext", "step " + step + " of " + T);
    showQuiz(s);
    return s;
  }

  function goTo(step, whilePlaying) {
    const target = Math.min(Math.max(step, 0), T);
    if (target !== current) {
      current = target;
      render(target);
    }
    window.stepAddress.writeStep(target, whilePlaying === true);
  }

  // Forward moves wait for a guess while one is asked for.
  function blocked() {
    if (askingPass(describe(current)) < 0) {
      return false;
    }
    stopPlaying();
    $("verdict").className = "";
    $("verdict").textContent = "Choose a position first, or turn Predict off.";
    const first = $("choices").querySelector("button");
    if (first) {
      first.focus();
    }
    return true;
  }

  function forward() {
    if (!blocked()) {
      goTo(current + 1);
    }
  }
  function back() {
    goTo(current - 1);
  }
  function nextPass() {
    if (blocked()) {
      return;
    }
    const s = describe(current);
    goTo(s.pass + 1 < P ? firstStep[s.pass + 1] : T);
  }
  function previousPass() {
    const s = describe(current);
    if (s.pass < 0) {
      goTo(0);
    } else if (current > firstStep[s.pass]) {
      goTo(firstStep[s.pass]);
    } else {
      goTo(s.pass > 0 ? firstStep[s.pass - 1] : 0);
    }
  }

  // Why pass p's value went down where it did: the compare that stopped it,
  // or the front.
  function why(p) {
    if (stop[p] === null) {
      return held[p] + " is larger than every value before it, so it passes them all to the front.";
    }
    const other = arrayAtPass(p)[down[p] - 1];
    const passed = passMoved[p] === 0 ? "" : "passes " + plural(passMoved[p], "smaller value", "smaller values") + ", then ";
    return stop[p] === 0
      ? held[p] + " " + passed + "stops at " + other + ", which is equal: an equal value is never passed."
      : held[p] + " " + passed + "stops at " + other + ", which is larger.";
  }

  function answer(p, position) {
    if (answered[p] === 1) {
      return;
    }
    answered[p] = 1;
    ++asked;
    const place = down[p] + 1;
    const verdict = $("verdict");
    if (position === place) {
      ++right;
      verdict.className = "right";
      verdict.textContent = "Right: " + held[p] + " goes down at position " + place + ". " + why(p);
    } else {
      verdict.className = "wrong";
      verdict.textContent =
        "Not this time: you chose position " + position + "; " + held[p] + " goes down at position " +
        place + ". " + why(p);
    }
    const score = $("score");
    score.hidden = false;
    score.textContent = "Score: " + right + " of " + asked;
    render(current); // the question goes
    $("play").focus();
    // The pass plays out at the chosen speed, on from there if it was playing.
    startPlaying(resumeAfterAnswer ? T : firstStep[p + 1] - 1, delay());
    resumeAfterAnswer = false;
  }

  function setPlayButton() {
    $("play").firstChild.textContent = playing === null ? "Play " : "Pause ";
  }
  function stopPlaying() {
    if (playing !== null) {
      clearTimeout(playing);
      playing = null;
      setPlayButton();
      window.stepAddress.flush();
    }
  }
  function delay() {
    return 1000 / speeds[Number($("speed").value)];
  }
  function tick() {
    playing = null;
    if (current < playUntil && askingPass(describe(current)) >= 0) {
      // Paused by the question, to play on once it is answered.
      resumeAfterAnswer = true;
      blocked();
    }
    if (current >= playUntil || askingPass(describe(current)) >= 0) {
      setPlayButton();
      window.stepAddress.flush();
      return;
    }
    goTo(current + 1, true);
    playing = setTimeout(tick, delay());
  }
  // Plays on to step `until`, the first step after `wait` milliseconds.
  function startPlaying(until, wait) {
    stopPlaying();
    playUntil = until;
    playing = setTimeout(tick, wait);
    setPlayButton();
  }
  function togglePlay() {
    if (playing !== null) {
      stopPlaying();
      return;
    }
    if (current >= T) {
      goTo(0);
    }
    startPlaying(T, 0);
  }
  function showSpeed() {
    const speed = speeds[Number($("speed").value)];
    $("speed-text").textContent = (speed === 0.5 ? "1 step every 2 seconds" : plural(speed, "step", "steps") + " a second");
  }

  // Takes in a new input: everything that depends on the values is worked out
  // here, once, and the page starts again from nothing at step `step`.
  function load(newData, step) {
    stopPlaying();
    data = newData;
    values = data.values;
    N = values.length;
    held = data.passes.held;
    down = data.passes.down;
    stop = data.passes.stop;
    P = held.length;
    words = data.words;

    passMoved = new Int32Array(P);
    passCompares = new Float64Array(P);
    passSwaps = new Float64Array(P);
    firstStep = new Int32Array(P + 1);
    comparesBefore = new Float64Array(P + 1);
    swapsBefore = new Float64Array(P + 1);
    firstStep[0] = 1;
    for (let p = 0; p < P; ++p) {
      // A pass that moved its value `moved` places won `moved` compares and
      // lost one unless the value reached the front; it swapped `moved`
      // shifts and the put-down, if it moved.
      const moved = p + 1 - down[p];
      passMoved[p] = moved;
      passCompares[p] = moved + (stop[p] === null ? 0 : 1);
      passSwaps[p] = moved > 0 ? moved + 1 : 0;
      // The heading, the compares, and the put-down if it moved.
      firstStep[p + 1] = firstStep[p] + 1 + passCompares[p] + (moved > 0 ? 1 : 0);
      comparesBefore[p + 1] = comparesBefore[p] + passCompares[p];
      swapsBefore[p + 1] = swapsBefore[p] + passSwaps[p];
    }
    T = firstStep[P] - 1;
    addsUp = comparesBefore[P] === data.results.compares && swapsBefore[P] === data.results.swaps;
    startPass = 0;
    start = Int32Array.from(values);

    slot = view.width / Math.max(N, 1);
    widest = 1;
    for (const v of values) {
      widest = Math.max(widest, String(v).length);
    }
    marked = N <= 64;
    const span = Math.max(data.range.highest - data.range.lowest, 1);
    unit = (view.height - view.top - view.bottom) / span;
    zeroY = view.top + data.range.highest * unit;

    svg.textContent = "";
    // A colour that fades is easy to follow on a few bars, and only costs on many.
    svg.classList.toggle("fading", marked);
    rects = [];
    labels = [];
    titles = [];
    marks = [];
    for (let k = 0; k < N; ++k) {
      const rect = svgElement("rect", { x: k * slot + slot * 0.1, width: Math.max(slot * 0.8, 0.5) });
      rect.dataset.index = String(k);
      const title = svgElement("title", {});
      rect.appendChild(title);
      svg.appendChild(rect);
      rects.push(rect);
      titles.push(title);
      if (marked) {
        const text = svgElement("text", { class: "value", x: k * slot + slot / 2 });
        svg.appendChild(text);
        labels.push(text);
      }
    }
    svg.appendChild(svgElement("line", { class: "zero", x1: 0, x2: view.width, y1: zeroY, y2: zeroY }));
    if (marked) {
      for (let m = 0; m < markNames.length; ++m) {
        const mark = svgElement("text", { class: "marker", y: markTop + (m + 1) * view.mark, visibility: "hidden" });
        mark.textContent = markNames[m];
        svg.appendChild(mark);
        marks.push(mark);
      }
    }
    // Room for the marks' rows only where they are drawn under the bars; set
    // again for every input, since the panel may bring fewer values after many.
    svg.setAttribute("viewBox", "0 0 " + view.width + " " + (marked ? fullHeight : view.height));

    rows = [];
    const tbody = $("passes").tBodies[0];
    tbody.textContent = "";
    for (let p = 0; p < P; ++p) {
      const row = tbody.insertRow();
      const cells = [p + 1, held[p], down[p] + 1, passCompares[p], passSwaps[p]];
      for (const cell of cells) {
        row.insertCell().textContent = String(cell);
      }
      rows.push(row);
    }
    rowsShown = P;

    $("compare-scale").textContent =
      "(any " + plural(N, "value", "values") + ": fewest " + data.bounds.fewestCompares +
      ", most " + data.bounds.mostCompares + ")";
    $("swap-scale").textContent =
      "(fewest " + data.bounds.fewestSwaps + ", most " + data.bounds.mostSwaps + ")";
    $("swap-meaning").textContent = words.swapMeaning;
    scrubber.max = String(T);
    // A long listing folds away, so that the table stays near the bars.
    $("listing-box").open = N <= 64;

    opening =
      N === 1
        ? words.nothingToSort
        : plural(N, "value", "values") + " to sort, largest first, in " +
          plural(P, "pass", "passes") + ". Step forward to pick up the first held value.";

    answered = new Uint8Array(P);
    asking = -1;
    resumeAfterAnswer = false;
    $("quiz").hidden = true;
    barValue = new Array(N).fill(null);
    barRole = new Array(N).fill(null);
    shownPass = -2;
    current = -1;
    goTo(step);
    fitLabels();
  }

  // Values are written over their bars where the widest fits its slot at a
  // readable size on the screen, and left out where not (each bar's title
  // keeps its value); the marks keep their size on the screen too. Worked
  // out again whenever the bars are drawn at another width.
  function fitLabels() {
    if (!marked) {
      return;
    }
    const scale = Math.max(svg.getBoundingClientRect().width, 1) / view.width;
    const fits = (slot * scale * 0.9) / (0.62 * widest);
    labelled = fits >= labelPixels.fewest;
    svg.classList.toggle("unlabelled", !labelled);
    const size = Math.min(labelPixels.most, fits) / scale;
    for (const label of labels) {
      label.setAttribute("font-size", String(size));
    }
    const markSize = (scale * view.width < 500 ? 12 : labelPixels.mark) / scale;
    const row = markSize * 1.2;
    for (let m = 0; m < marks.length; ++m) {
      marks[m].setAttribute("font-size", String(markSize));
      marks[m].setAttribute("y", String(markTop + (m + 1) * row));
    }
    // Room above the bars for the tallest one's value.
    const above = labelled ? Math.max(0, size + 6 - view.top) : 0;
    svg.setAttribute(
      "viewBox",
      "0 " + -above + " " + view.width + " " + (above + markTop + markNames.length * row + 4 / scale),
    );
  }
  window.addEventListener("resize", fitLabels);

  $("first").addEventListener("click", () => goTo(0));
  $("last").addEventListener("click", () => goTo(T));
  $("back").addEventListener("click", back);
  $("forward").addEventListener("click", forward);
  $("next-pass").addEventListener("click", nextPass);
  $("previous-pass").addEventListener("click", previousPass);
  $("play").addEventListener("click", togglePlay);
  $("speed").addEventListener("input", showSpeed);
  scrubber.addEventListener("input", () => goTo(Number(scrubber.value)));
  $("predict").addEventListener("change", () => {
    $("verdict").textContent = "";
    if ($("predict").checked) {
      // A new quiz, with a new score.
      answered.fill(0);
      right = 0;
      asked = 0;
      $("score").hidden = true;
    }
    asking = -2;
    render(current);
  });
  svg.addEventListener("click", (event) => {
    const s = describe(current);
    const p = askingPass(s);
    const index = event.target.dataset ? event.target.dataset.index : undefined;
    // Any position from the front to the held value's own.
    if (p >= 0 && index !== undefined && Number(index) <= p + 1) {
      answer(p, Number(index) + 1);
    }
  });

  // Where typing goes, the keys are the field's own.
  function takesText(element) {
    if (element.isContentEditable || element.tagName === "TEXTAREA" || element.tagName === "SELECT") {
      return true;
    }
    return element.tagName === "INPUT" && ["button", "checkbox", "range", "radio"].indexOf(element.type) < 0;
  }

  document.addEventListener("keydown", (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    const target = event.target;
    const actions = {
      ArrowRight: forward,
      ArrowLeft: back,
      Home: () => goTo(0),
      End: () => goTo(T),
      PageDown: nextPass,
      PageUp: previousPass,
      " ": togglePlay,
    };
    const action = actions[event.key];
    // As in a media player, Space plays and pauses on any of the page's
    // controls, a focused button included; but the speed slider keeps its
    // own keys, the checkbox Space, and the pass table its paging.
    if (
      action === undefined ||
      takesText(target) ||
      target === $("speed") ||
      (event.key === " " && target.type === "checkbox") ||
      ((event.key === "PageUp" || event.key === "PageDown") && $("pass-box").contains(target))
    ) {
      return;
    }
    event.preventDefault();
    if (event.key !== " ") {
      stopPlaying();
    }
    action();
  });

  // The step the address gives; where it gives one refused, the step shown.
  function stepInAddress() {
    const step = window.stepAddress.step();
    return step === null ? Math.max(current, 0) : step;
  }

  // What the input panel, when the page has one, plays new values through;
  // the address as the page was opened at names the values it plays first.
  window.stepPage = { load: load, startAddress: location.hash, onAddress: null };
  window.addEventListener("hashchange", () => {
    if (window.stepPage.onAddress === null || !window.stepPage.onAddress(location.hash)) {
      goTo(stepInAddress());
    }
  });

  showSpeed();
  load(JSON.parse(document.getElementById("sort-data").textContent), stepInAddress());
  document.documentElement.dataset.ready = "true";
})();
