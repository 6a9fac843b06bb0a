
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
  // words, the counts after it and the line of the code it runs.
  function describe(step) {
    if (step === 0 || P === 0) {
      return { step: 0, pass: -1, moved: 0, kind: "start", compares: 0, swaps: 0, line: null };
    }
    const p = passOf(step);
    const i = p + 1;
    const r = step - firstStep[p];
    const moved = i - down[p];
    const stops = stop[p] === null ? 0 : 1;
    const a = arrayAtPass(p);
    const fields = { pass: i, held: held[p], other: 0, position: 0 };
    const s = { step: step, pass: p, moved: 0, compares: comparesBefore[p], swaps: swapsBefore[p] };
    if (r === 0) {
      s.kind = "heading";
      s.word = "passHeading";
      fields.position = i + 1;
      s.line = "hold";
    } else if (r <= moved) {
      s.kind = "shift";
      s.moved = r;
      s.word = "movesRight";
      fields.other = a[i - r];
      s.compares += r;
      s.swaps += r;
      s.line = "shift";
    } else if (r === moved + 1 && stops === 1) {
      s.kind = "stop";
      s.moved = moved;
      if (stop[p] === 0) {
        s.word = moved > 0 ? "stopsEqual" : "staysEqual";
      } else {
        s.word = moved > 0 ? "stopsSmaller" : "staysSmaller";
      }
      fields.other = a[down[p] - 1];
      fields.position = down[p] + 1;
      s.compares += moved + 1;
      s.swaps += moved;
      s.line = "compare";
    } else {
      s.kind = "place";
      s.moved = moved;
      s.word = "goesDown";
      fields.position = down[p] + 1;
      s.compares += moved + stops;
      s.swaps += moved + 1;
      s.line = "place";
    }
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
  const view = { width: 960, height: 250, top: 20, bottom: 22 };
  let slot = 1;
  let labelled = true;
  let unit = 1;
  let zeroY = 0;

  const svg = document.createElementNS(SVG, "svg");
  svg.setAttribute("viewBox", "0 0 " + view.width + " " + view.height);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", "The array as bars, one per value, in its order");
  $("bars").appendChild(svg);
  let rects = [];
  let labels = [];
  let titles = [];
  let rows = [];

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
  let inputInAddress = ""; // "values=...&" when the address names the input too
  const speeds = [0.5, 1, 2, 4, 8, 16, 32, 64, 128];
  let answered = new Uint8Array(0); // 1 once a guess was made for the pass
  let right = 0;
  let asked = 0;

  function roleOf(s, k) {
    if (s.pass < 0) {
      return P === 0 ? "sorted" : "unreached";
    }
    const i = s.pass + 1;
    const hole = i - s.moved;
    if (k > i) {
      return "unreached";
    }
    if (k === hole) {
      return s.kind === "place" ? "placed" : "held";
    }
    if (s.kind === "shift" && k === hole + 1) {
      return "compared";
    }
    if (s.kind === "stop" && k === hole - 1) {
      return "compared";
    }
    if (k > hole) {
      return "shifted";
    }
    return "sorted";
  }

  // The array as this step leaves it, the held value drawn in its hole.
  function shownArray(s) {
    if (s.pass < 0) {
      return values;
    }
    const a = Array.from(arrayAtPass(s.pass));
    const i = s.pass + 1;
    const hole = i - s.moved;
    a.splice(i, 1);
    a.splice(hole, 0, held[s.pass]);
    return a;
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
        const height = Math.max(Math.abs(v) * unit, 1);
        const y = v >= 0 ? zeroY - height : zeroY;
        rect.setAttribute("y", String(y));
        rect.setAttribute("height", String(height));
        if (labelled) {
          labels[k].textContent = String(v);
          labels[k].setAttribute("y", String(v >= 0 ? y - 5 : y + height + 14));
        }
      }
      rect.setAttribute("class", role);
      titles[k].textContent = "position " + (k + 1) + ": " + v + " (" + role + ")";
      barValue[k] = v;
      barRole[k] = role;
    }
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
    const box = $("pass-box");
    const top = row.offsetTop;
    if (top < box.scrollTop + 30 || top + row.offsetHeight > box.scrollTop + box.clientHeight) {
      box.scrollTop = top - box.clientHeight / 2;
    }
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
    if (p < 0) {
      quiz.hidden = true;
      return;
    }
    const i = p + 1;
    $("question").textContent =
      "Pass " + i + " holds " + held[p] + ". Where will it go down? Choose a position from 1 to " +
      (i + 1) + ".";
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
  }

  function render(step) {
    const s = describe(step);
    const shown = shownArray(s);
    $("position").textContent = "step " + step + " of " + T;
    $("narration").textContent = s.pass < 0 ? opening : s.words;
    if (!addsUp && step === T) {
      $("narration").textContent += " (These steps do not add up to the results block's counts.)";
    }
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
    for (const name in codeLines) {
      codeLines[name].classList.toggle("current", name === s.line);
    }
    markPass(s.pass);
    scrubber.value = String(step);
    scrubber.setAttribute("aria-valuetext", "step " + step + " of " + T);
    showQuiz(s);
    return s;
  }

  function goTo(step, fromAddress) {
    const target = Math.min(Math.max(step, 0), T);
    if (target !== current) {
      current = target;
      render(target);
    }
    const address = "#" + inputInAddress + "step=" + target;
    if (!fromAddress || location.hash !== address) {
      history.replaceState(null, "", address);
    }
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
      verdict.textContent = "Right: " + held[p] + " ends pass " + (p + 1) + " at position " + place + ".";
    } else {
      verdict.className = "wrong";
      verdict.textContent =
        "Not this time: you chose position " + position + "; " + held[p] + " ends pass " + (p + 1) +
        " at position " + place + ".";
    }
    const score = $("score");
    score.hidden = false;
    score.textContent = "Score: " + right + " of " + asked;
    goTo(firstStep[p + 1] - 1);
    $("forward").focus();
  }

  function setPlayButton() {
    $("play").firstChild.textContent = playing === null ? "Play " : "Pause ";
  }
  function stopPlaying() {
    if (playing !== null) {
      clearTimeout(playing);
      playing = null;
      setPlayButton();
    }
  }
  function tick() {
    playing = null;
    if (current >= T || blocked()) {
      setPlayButton();
      return;
    }
    goTo(current + 1);
    playing = setTimeout(tick, 1000 / speeds[Number($("speed").value)]);
  }
  function togglePlay() {
    if (playing !== null) {
      stopPlaying();
      return;
    }
    if (current >= T) {
      goTo(0);
    }
    playing = setTimeout(tick, 0);
    setPlayButton();
  }
  function showSpeed() {
    const speed = speeds[Number($("speed").value)];
    $("speed-text").textContent = (speed === 0.5 ? "1 step every 2 seconds" : plural(speed, "step", "steps") + " a second");
  }

  // Takes in a new input: everything that depends on the values is worked out
  // here, once, and the page starts again from nothing at step `step`.
  // `input` is how the address names these values ("" for the page's own).
  function load(newData, step, input) {
    stopPlaying();
    data = newData;
    values = data.values;
    N = values.length;
    held = data.passes.held;
    down = data.passes.down;
    stop = data.passes.stop;
    P = held.length;
    words = data.words;
    inputInAddress = input ? input + "&" : "";

    firstStep = new Int32Array(P + 1);
    comparesBefore = new Float64Array(P + 1);
    swapsBefore = new Float64Array(P + 1);
    firstStep[0] = 1;
    for (let p = 0; p < P; ++p) {
      const moved = p + 1 - down[p];
      const stops = stop[p] === null ? 0 : 1;
      firstStep[p + 1] = firstStep[p] + 1 + moved + stops + (moved > 0 ? 1 : 0);
      comparesBefore[p + 1] = comparesBefore[p] + moved + stops;
      swapsBefore[p + 1] = swapsBefore[p] + (moved > 0 ? moved + 1 : 0);
    }
    T = firstStep[P] - 1;
    addsUp = comparesBefore[P] === data.results.compares && swapsBefore[P] === data.results.swaps;
    startPass = 0;
    start = Int32Array.from(values);

    slot = view.width / Math.max(N, 1);
    labelled = N <= 64;
    const span = Math.max(data.range.highest - data.range.lowest, 1);
    unit = (view.height - view.top - view.bottom) / span;
    zeroY = view.top + data.range.highest * unit;

    svg.textContent = "";
    // A colour that fades is easy to follow on a few bars, and only costs on many.
    svg.classList.toggle("fading", labelled);
    rects = [];
    labels = [];
    titles = [];
    for (let k = 0; k < N; ++k) {
      const rect = document.createElementNS(SVG, "rect");
      rect.setAttribute("x", String(k * slot + slot * 0.1));
      rect.setAttribute("width", String(Math.max(slot * 0.8, 0.5)));
      rect.dataset.index = String(k);
      const title = document.createElementNS(SVG, "title");
      rect.appendChild(title);
      svg.appendChild(rect);
      rects.push(rect);
      titles.push(title);
      if (labelled) {
        const text = document.createElementNS(SVG, "text");
        text.setAttribute("class", "value");
        text.setAttribute("x", String(k * slot + slot / 2));
        if (slot < 26) {
          text.setAttribute("font-size", String(Math.max(slot * 0.5, 7)));
        }
        svg.appendChild(text);
        labels.push(text);
      }
    }
    const zero = document.createElementNS(SVG, "line");
    zero.setAttribute("class", "zero");
    zero.setAttribute("x1", "0");
    zero.setAttribute("x2", String(view.width));
    zero.setAttribute("y1", String(zeroY));
    zero.setAttribute("y2", String(zeroY));
    svg.appendChild(zero);

    rows = [];
    const tbody = $("passes").tBodies[0];
    tbody.textContent = "";
    for (let p = 0; p < P; ++p) {
      const moved = p + 1 - down[p];
      const stops = stop[p] === null ? 0 : 1;
      const row = tbody.insertRow();
      const cells = [p + 1, held[p], down[p] + 1, moved + stops, moved > 0 ? moved + 1 : 0];
      for (const cell of cells) {
        row.insertCell().textContent = String(cell);
      }
      rows.push(row);
    }

    $("compare-scale").textContent =
      "(any " + plural(N, "value", "values") + ": fewest " + data.bounds.fewestCompares +
      ", most " + data.bounds.mostCompares + ")";
    $("swap-scale").textContent =
      "(fewest " + data.bounds.fewestSwaps + ", most " + data.bounds.mostSwaps + ")";
    scrubber.max = String(T);

    opening =
      N === 1
        ? "1 value, in order already: the sort makes no compare and no swap."
        : plural(N, "value", "values") + " to sort, largest first, in " +
          plural(P, "pass", "passes") + ". Step forward to pick up the first held value.";

    answered = new Uint8Array(P);
    barValue = new Array(N).fill(null);
    barRole = new Array(N).fill(null);
    shownPass = -2;
    current = -1;
    goTo(step, true);
  }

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
    render(current);
  });
  svg.addEventListener("click", (event) => {
    const s = describe(current);
    const p = askingPass(s);
    const index = event.target.dataset ? event.target.dataset.index : undefined;
    if (p >= 0 && index !== undefined && Number(index) <= p + 1) {
      answer(p, Number(index) + 1);
    }
  });

  document.addEventListener("keydown", (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    const target = event.target;
    const onSpeed = target === $("speed");
    const pressable = target.tagName === "BUTTON" || (target.tagName === "INPUT" && target.type === "checkbox");
    // A field being typed in keeps its keys.
    const typing = target.tagName === "SELECT" || (target.tagName === "INPUT" && target.type === "text");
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
    // The speed slider keeps its own keys, and Space presses a focused button.
    if (action === undefined || onSpeed || typing || (event.key === " " && pressable)) {
      return;
    }
    event.preventDefault();
    if (event.key !== " ") {
      stopPlaying();
    }
    action();
  });

  function stepInAddress() {
    const match = /^#(?:.*&)?step=(\d+)$/.exec(location.hash);
    return match === null ? 0 : Number(match[1]);
  }

  // What the input panel, when the page has one, plays new values through;
  // the address as the page was opened at names the values it plays first.
  window.stepPage = { load: load, startAddress: location.hash, onAddress: null };
  window.addEventListener("hashchange", () => {
    if (window.stepPage.onAddress === null || !window.stepPage.onAddress(location.hash)) {
      goTo(stepInAddress(), true);
    }
  });

  showSpeed();
  load(JSON.parse(document.getElementById("sort-data").textContent), stepInAddress(), "");
  document.documentElement.dataset.ready = "true";
})();
