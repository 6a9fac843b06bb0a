"use strict";
// The doubling experiment: --sweep in the page. The program's own sweep and
// growth picture, compiled into the page's WebAssembly module
// (sweep_module.cpp), read the request, sort the draws and make the table's
// cells, the CSV and the SVG picture; this only moves text and numbers
// between the fields and the module, and shows what comes back. The work
// goes in slices of about sliceMs, each ended between two passes of a sort,
// so that the page draws between them and Stop is heard at once; the rows
// finished stay. While it runs, every animation frame asks for the next, so
// that the frame a slice leaves waiting is drawn before the next slice
// begins (with nothing asking for frames, Chromium ran two slices, 85 ms,
// before it drew), and the frames that show something new get a shorter
// slice before them, or none. The address names a sweep as the options do:
// #sweep=8..1024&shape=all&repeat=10&seed=7, with &order=smallest-first,
// and &stopped once Stop ended it. A link runs its sweep at once only where
// that takes less than about two seconds (longSweep); else, and for a sweep
// stopped, the page shows the request and waits for Run.
import { caseOf, nameCases, newSeed, plural, program } from "./common.js";
import { address } from "./address.js";
import "./module/sort_module.js";

export const experiment = (function () {
  const $ = (id) => document.getElementById(id);
  // A slice's length: long enough that the frames between slices cost
  // little of the sweep's time, short enough that a slice and the frame
  // after it fit in two frames of a 60 Hz screen, 33 ms (slices of 36 ms
  // made it three, 50 ms, for the same time in all). A frame that shows
  // nothing new takes about 1 ms to draw, one that shows where the sweep is
  // and adds rows 5 to 25 ms, one that draws the picture some tens of ms: so
  // the rows and where it is are shown every showEvery ms, after a slice of
  // half the length, and the picture every pictureEvery ms, with no slice
  // before its frame (nor before the first frame of a sweep, nor before the
  // one that ends it).
  const sliceMs = 28;
  const showEvery = 100;
  const pictureEvery = 2000;
  // The compares one call of the module sorts before the clock is read again.
  const budget = 1 << 20;
  // A link's sweep starts by itself only where it is estimated at less than
  // longSweep seconds: its work, the expected compares of each draw and its
  // n values as the module weighs them (n²/4 compares for a random or few
  // draw, n²/2 for the worst case, n for the best case and equal values;
  // sweepWork), over rate. The module sorts 2.0e9 of them a second in
  // Chromium 156 on a 2 GHz server core (random and ascending draws of
  // 8..32768, 10 each, in 1.8 s and 3.4 s); rate is half that, for a laptop
  // slower than that one.
  const longSweep = 2;
  const rate = 1e9;
  // The fields to mark when the module refuses one of its texts, by the
  // text's name.
  const fieldsOf = { range: ["sweep-from", "sweep-to"], repeat: ["sweep-repeat"],
    shape: ["sweep-shape"], seed: ["sweep-seed"], order: ["sweep-order"] };
  const fieldIds = ["sweep-from", "sweep-to", "sweep-shape", "sweep-repeat", "sweep-seed",
    "sweep-order"];

  // The module's sweep functions, over an instance of its own, so that
  // nothing the input panel sorts comes between a sweep's counts.
  function wrap(instance) {
    const m = instance.exports;
    m._initialize();
    const memory = window.sortModule.memoryOf(m);
    const cString = memory.cString;
    const textNames = memory.names(m.sweep_text_name);
    const text = memory.numbers(m.sweep_text_name);
    const write = memory.numbers(m.sweep_write_name);
    const columns = [];
    for (let k = 0; k < m.sweep_columns(); ++k) {
      columns.push(cString(m.sweep_column_name(k)));
    }
    return {
      shapes: memory.names(m.sweep_shape_choice),
      orders: memory.names(m.order_name),
      columns: columns,
      comparesColumns: m.sweep_compares_columns(),
      mostRepeat: m.sweep_most_repeat(),
      mostSize: m.sweep_most_size(),
      // null when the sweep has begun, or the name of the text that is
      // wrong (fieldsOf) with message() saying how.
      begin(request) {
        for (const name of textNames) {
          memory.put(m.sweep_text_buffer, text(name), request[name]);
        }
        return m.sweep_begin() === 0 ? null : textNames[m.sweep_problem_text()];
      },
      message() {
        return memory.text(m.sweep_message(), m.sweep_message_length());
      },
      step() {
        return m.sweep_step(budget) === 1;
      },
      where() {
        return { progress: m.sweep_progress(), shape: m.sweep_shape(),
          n: m.sweep_n(), draws: m.sweep_draws_done(), repeat: m.sweep_repeat() };
      },
      rows() {
        return m.sweep_rows();
      },
      // What the module writes of the rows finished, by name: "csv", "svg",
      // "options" or "heading".
      text(name) {
        const length = m.sweep_text(write(name));
        return memory.text(m.sweep_result(), length);
      },
      // The table's blocks, each with its lines from the shown[b]-th on
      // (those before it are shown already).
      table(shown) {
        const blocks = [];
        for (let b = 0, count = m.sweep_table(); b < count; ++b) {
          const lines = [];
          for (let line = shown[b] ?? 0; line < m.sweep_block_lines(b); ++line) {
            const cells = [];
            for (let k = 0; k < columns.length; ++k) {
              cells.push(cString(m.sweep_cell(b, line, k)));
            }
            lines.push(cells);
          }
          blocks.push({ title: cString(m.sweep_block_title(b)), lines: lines });
        }
        return blocks;
      },
    };
  }

  let started = null; // the promise of the module's functions, once asked for
  function module() {
    if (started === null) {
      started = window.sortModule.instance($("sort-module").textContent.trim())
        .then((instance) => ready(wrap(instance)));
      started.catch((failure) => {
        $("sweep-status").textContent = "The experiment cannot run: its module did not start.";
        console.error("The experiment's module did not start: " + failure);
      });
    }
    return started;
  }

  // The sweep the address names (address.js reads it), as the fields hold
  // it, or null.
  function sweepInAddress() {
    const fields = address.reading();
    if (!fields.has("sweep")) {
      return null;
    }
    const range = fields.get("sweep");
    const dots = range.indexOf("..");
    return {
      range: range,
      stopped: fields.get("stopped") === true,
      from: dots < 0 ? range : range.slice(0, dots),
      to: dots < 0 ? "" : range.slice(dots + 2),
      shape: fields.get("shape") ?? "random",
      repeat: fields.get("repeat") ?? "10",
      seed: fields.get("seed") ?? String(newSeed()),
      order: fields.get("order") ?? "largest-first",
    };
  }
  // A sweep that began goes into the address, beside what the step-through
  // plays: #sweep=8..64&shape=all&repeat=2&seed=7&step=0.
  // A sweep stopped says so: &stopped, so that its link does not run it again.
  function writeAddress(request, stopped) {
    address.set({
      sweep: request.range, shape: request.shape, repeat: request.repeat, seed: request.seed,
      order: request.order !== "largest-first" ? request.order : null, stopped: stopped ? "" : null,
    }, "experiment");
    address.write();
  }

  function fill(fields) {
    for (const name of ["from", "to", "shape", "repeat", "seed", "order"]) {
      $("sweep-" + name).value = fields[name];
    }
  }
  // The request as the terminal's options take it: the range as FROM..TO,
  // or as typed where To is empty. A shape or order the address names that
  // the fields have no choice for is taken as named, for the module to judge.
  // The range as the address has it, where it names one: a message quotes
  // what was typed (#sweep=1.. is '1..').
  function request(named) {
    const to = $("sweep-to").value;
    return {
      range: named ? named.range : $("sweep-from").value + (to === "" ? "" : ".." + to),
      repeat: $("sweep-repeat").value,
      shape: named ? named.shape : $("sweep-shape").value,
      seed: $("sweep-seed").value,
      order: named ? named.order : $("sweep-order").value,
    };
  }

  let api = null;
  let running = false;
  let runningRequest = null; // the request of the sweep under way
  let began = 0; // when the sweep under way began
  let shownRows = 0; // the rows the table shows
  let pictureAt = 0; // when the picture was last drawn
  let shownAt = 0; // when the rows and where the sweep is were last shown
  let showing = false; // the next frame shows them
  let pictureDue = false; // the next frame draws the picture
  let sorted = false; // the last draw is sorted: the sweep ends after a frame
  let waiting = false; // the slices wait for a frame, which goes on with them
  let frameAsked = false; // draw() is asked for
  let csvAddress = null;

  function clearProblem() {
    for (const id of fieldIds) {
      $(id).removeAttribute("aria-invalid");
    }
    $("sweep-message").textContent = "";
  }

  // The work of the sweep begun (see longSweep), from the options the module
  // writes for it: --sweep FROM..TO --shape SHAPE --repeat R [--order ORDER].
  function sweepWork(options) {
    const asked = /--sweep (\d+)\.\.(\d+) --shape (\S+) --repeat (\d+)/.exec(options);
    if (asked === null) {
      return Infinity; // every link waits, and the tests say so
    }
    const order = /--order smallest-first/.test(options) ? "smallest-first" : "largest-first";
    const shapes = asked[3] === "all" ? api.shapes.filter((name) => name !== "all") : [asked[3]];
    let work = 0;
    for (let n = Number(asked[1]); n <= Number(asked[2]); n *= 2) {
      for (const shape of shapes) {
        const kind = caseOf(shape, order);
        const compares = kind === "worst" ? (n * n) / 2 : kind === "best" || shape === "equal" ? n : (n * n) / 4;
        work += compares + n;
      }
    }
    return work * Number(asked[4]);
  }

  // Runs the sweep the fields ask for, or the one the address names: a long
  // one, or one stopped, only once Run is pressed.
  function run(named) {
    stop(false);
    const asked = request(named);
    const problem = api.begin(asked);
    clearProblem();
    if (problem !== null) {
      for (const id of fieldsOf[problem]) {
        $(id).setAttribute("aria-invalid", "true");
      }
      $("sweep-message").textContent = api.message();
      $("sweep-status").textContent = "";
      return;
    }
    const seconds = sweepWork(api.text("options")) / rate;
    if (named && (named.stopped || seconds > longSweep)) {
      $("sweep-results").hidden = true;
      $("sweep-status").textContent = "The link asks for " + program + " " + api.text("options") +
        (named.stopped ? ", stopped before its end" : "") + ": " +
        (seconds < 1 ? "less than 1" : "about " + Math.round(seconds)) + " s of work on a laptop, so it waits for Run.";
      return;
    }
    runningRequest = asked;
    writeAddress(asked, false);
    $("sweep-command").value = program + " " + api.text("options");
    $("sweep-csv").download = "sweep-" + asked.range.replace("..", "-") + "-" + asked.shape + ".csv";
    $("sweep-heading").textContent = api.text("heading").trimEnd();
    $("sweep-results").hidden = false;
    $("sweep-status").textContent = "Running the sweep.";
    running = true;
    began = performance.now();
    shownRows = 0;
    pictureAt = began;
    shownAt = began;
    showing = false;
    pictureDue = false;
    sorted = false;
    $("sweep-tables").replaceChildren();
    $("sweep-picture").replaceChildren();
    $("sweep-links").hidden = true;
    showResults(false);
    $("sweep-run").disabled = true;
    $("sweep-stop").disabled = false;
    if (!frameAsked) {
      frameAsked = true;
      requestAnimationFrame(draw);
    }
    waitForFrame();
  }

  // The next slice, as a task of its own: a frame due is drawn first.
  const channel = new MessageChannel();
  channel.port1.onmessage = slice;
  function schedule() {
    channel.port2.postMessage(null);
  }
  // The next slice after the next frame; at once in a page hidden, which
  // draws no frames.
  function waitForFrame() {
    waiting = !document.hidden;
    if (!waiting) {
      schedule();
    }
  }
  document.addEventListener("visibilitychange", () => {
    if (running && waiting && document.hidden) {
      waiting = false;
      schedule();
    }
  });

  function slice() {
    if (!running) {
      return;
    }
    if (sorted) {
      const seconds = (performance.now() - began) / 1000;
      finish("Done: " + plural(api.rows(), "row", "rows") + " in " +
        (seconds < 0.1 ? "less than 0.1" : seconds.toFixed(1)) + " s.");
      return;
    }
    const start = performance.now();
    if (start - pictureAt >= pictureEvery && !document.hidden) {
      pictureDue = true;
      waitForFrame();
      return;
    }
    showing = start + sliceMs - shownAt >= showEvery;
    const length = showing ? sliceMs / 2 : sliceMs;
    let more = api.step();
    while (more && performance.now() - start < length) {
      more = api.step();
    }
    if (more) {
      schedule();
    } else {
      sorted = true;
      waitForFrame();
    }
  }

  // A frame while the sweep runs: where it is and the rows finished, or
  // the picture, when their time has come; then the slices that wait for it.
  function draw() {
    frameAsked = false;
    if (!running) {
      return;
    }
    if (showing || pictureDue) {
      shownAt = performance.now();
      showProgress();
      showResults(pictureDue);
      showing = false;
      pictureDue = false;
    }
    if (waiting) {
      waiting = false;
      schedule();
    }
    frameAsked = true;
    requestAnimationFrame(draw);
  }

  function stop(said) {
    if (running) {
      finish(said ? "Stopped: the " + plural(api.rows(), "row", "rows") + " finished are shown." : "");
      if (said) {
        writeAddress(runningRequest, true);
      }
    }
  }

  function finish(status) {
    running = false;
    showProgress();
    showResults(true);
    $("sweep-status").textContent = status;
    $("sweep-run").disabled = false;
    $("sweep-stop").disabled = true;
  }

  function showProgress() {
    const where = api.where();
    $("sweep-progress").value = where.progress;
    $("sweep-now").textContent = running
      ? api.shapes[where.shape] + ", n = " + where.n + ": draw " + (where.draws + 1) + " of " +
        where.repeat
      : "";
  }

  // The rows finished and, with `whole`, the picture and, once the sweep
  // has ended, the CSV.
  function showResults(whole) {
    const rows = api.rows();
    if (rows !== shownRows) {
      shownRows = rows;
      showTable();
    }
    if (whole) {
      pictureAt = performance.now();
      const drawn = new DOMParser().parseFromString(api.text("svg"), "image/svg+xml");
      $("sweep-picture").replaceChildren(document.importNode(drawn.documentElement, true));
      scrollToPicture();
    }
    if (!running) {
      if (csvAddress !== null) {
        URL.revokeObjectURL(csvAddress);
      }
      csvAddress = URL.createObjectURL(new Blob([api.text("csv")], { type: "text/csv" }));
      $("sweep-csv").href = csvAddress;
      $("sweep-links").hidden = false;
    }
  }

  function cell(tag, text, attributes) {
    const element = document.createElement(tag);
    element.textContent = text;
    for (const name in attributes || {}) {
      element.setAttribute(name, attributes[name]);
    }
    return element;
  }

  // The table as --sweep prints it: one heading over the compares' and one
  // over the swaps' columns, and a group of rows per shape under the line
  // that says what the shape draws. Rows once shown do not change: only
  // those finished since are read from the module and added.
  function showTable() {
    let table = $("sweep-tables").querySelector("table");
    if (table === null) {
      table = document.createElement("table");
      table.appendChild(cell("caption", "The sweep's figures, as " + program +
        " --sweep prints them", { class: "quiet" }));
      const groups = [1, api.comparesColumns, api.columns.length - 1 - api.comparesColumns];
      for (const span of groups) {
        table.appendChild(cell("colgroup", "", { span: String(span) }));
      }
      const head = table.createTHead();
      const over = head.insertRow();
      over.appendChild(cell("td", ""));
      over.appendChild(cell("th", "compares", { colspan: String(groups[1]), scope: "colgroup" }));
      over.appendChild(cell("th", "swaps", { colspan: String(groups[2]), scope: "colgroup" }));
      const names = head.insertRow();
      for (const name of api.columns) {
        names.appendChild(cell("th", name, name === "ratio" ? { scope: "col", class: "ratio" } : { scope: "col" }));
      }
      $("sweep-tables").replaceChildren(table);
    }
    // Each group's rows but its title.
    const shown = Array.from(table.tBodies, (body) => body.rows.length - 1);
    api.table(shown).forEach((block, b) => {
      let body = table.tBodies[b];
      if (body === undefined) {
        body = table.createTBody();
        // In a span, which a phone's style keeps in the box's view.
        const title = cell("th", "", { colspan: String(api.columns.length), scope: "rowgroup",
          class: "shape" });
        title.appendChild(cell("span", block.title));
        body.insertRow().appendChild(title);
      }
      for (const line of block.lines) {
        const row = body.insertRow();
        line.forEach((text, k) => row.appendChild(cell(k === 0 ? "th" : "td", text,
          k === 0 ? { scope: "row" } : api.columns[k] === "ratio" ? { class: "ratio" } : {})));
      }
    });
  }

  // Each shape's choice says which case it is for the order chosen.
  function showCases() {
    nameCases($("sweep-shape"), $("sweep-order").value);
  }

  // The module's words for an order it refuses, as --order's, for the
  // input panel, so that one address naming a bad order gets one wording:
  // a request with no range never begins, so the sweep shown stays.
  function orderProblem(text) {
    const refused = api.begin({ range: "", repeat: "", shape: "", seed: "", order: text });
    return refused === "order" ? api.message() : null;
  }

  function ready(made) {
    api = made;
    for (const [id, names] of [["sweep-shape", api.shapes], ["sweep-order", api.orders]]) {
      for (const name of names) {
        $(id).appendChild(cell("option", name.replace("-", " "), { value: name }));
      }
    }
    $("sweep-shape").value = "all";
    showCases();
    $("sweep-order").addEventListener("change", showCases);
    $("sweep-picture").before(cell("p", "Best seen on a wider screen: here it scrolls sideways.", { id: "sweep-picture-note", class: "help" }));
    // Where it scrolls, the keys reach it.
    for (const [name, value] of [["tabindex", "0"], ["role", "region"], ["aria-label", "The sweep's picture"]]) {
      $("sweep-picture").setAttribute(name, value);
    }
    // Why the ratio is near 4, once, beside the table that shows it.
    $("sweep-tables").before(cell("p", "(2n)\u00b2 / n\u00b2 = 4: the ratio is near 4 where the " +
      "compares grow as n\u00b2.", { id: "sweep-ratio", class: "help" }));
    $("sweep-most-size").textContent = String(api.mostSize);
    $("sweep-most-repeat").textContent = String(api.mostRepeat);
    $("sweep-form").addEventListener("submit", (event) => {
      event.preventDefault();
      run(null);
    });
    $("sweep-stop").addEventListener("click", () => {
      stop(true);
      $("sweep-run").focus();
    });
    $("sweep-new-seed").addEventListener("click", () => {
      $("sweep-seed").value = String(newSeed());
    });
    $("sweep-command").addEventListener("focus", () => $("sweep-command").select());
    $("sweep-fields").disabled = false;
    document.documentElement.dataset.experiment = "ready";
    return api;
  }

  // Opens the experiment on the sweep an address names, and runs it.
  function follow() {
    const fields = sweepInAddress();
    if (fields === null) {
      return;
    }
    // Its keys are the experiment's now: kept as given, whatever else
    // plays, until a sweep that begins writes its own.
    const given = address.reading();
    const kept = {};
    for (const name of ["sweep", "shape", "repeat", "seed", "order"]) {
      if (given.get(name) !== undefined) {
        kept[name] = given.get(name);
      }
    }
    if (fields.stopped) {
      kept.stopped = "";
    }
    address.set(kept, "experiment");
    $("experiment-details").open = true;
    module().then(() => {
      fill(fields);
      showCases();
      run(fields);
      presented = false;
      if (!showPresented()) {
        $("experiment").scrollIntoView();
      }
    });
  }

  // The class the style's presentation form of the experiment goes by.
  $("experiment-details").addEventListener("toggle", () => {
    document.documentElement.classList.toggle("experiment", $("experiment-details").open);
    if ($("experiment-details").open) {
      module();
    }
  });
  // The presentation view, on with the experiment open, or the experiment
  // opened in it, shows the picture first, and the keys scroll the
  // experiment rather than step the sort folded away.
  let presented = false;
  let toPicture = false; // the picture to be scrolled to once it is drawn
  function showPresented() {
    const now = document.documentElement.classList.contains("present") && $("experiment-details").open;
    const shown = now && !presented && !$("sweep-results").hidden;
    if (shown) {
      $("sweep-picture").focus({ preventScroll: true });
      toPicture = true;
      scrollToPicture();
    }
    presented = now;
    return shown;
  }
  function scrollToPicture() {
    if (toPicture && $("sweep-picture").firstChild !== null) {
      toPicture = false;
      $("sweep-picture").scrollIntoView();
    }
  }
  new MutationObserver(showPresented).observe(document.documentElement,
    { attributes: true, attributeFilter: ["class"] });

  const experiment = {
    // The experiment's functions for the input panel, once its module has
    // started: orderProblem(text), the message for an order refused, or null.
    started: () => module().then(() => ({ orderProblem: orderProblem })),
  };
  // After address.js has read the address anew (its script runs first).
  window.addEventListener("hashchange", follow);
  follow();
  return experiment;
})();
