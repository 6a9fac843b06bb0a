"use strict";
// The input panel: values typed, generated or arranged again are read,
// generated and sorted by the program's own code, the page's WebAssembly
// module (sort_module.js), and played by the page through stepPage.load().
// The order they are sorted into, and a second run beside them ("Beside
// it"), are the module's too: the data it hands the page are those
// --order and --versus write into a page. A bad input is shown and
// announced next to its field in the program's own words; what is played,
// and what was typed, stay as they are; a bad run beside is said, and the
// first run plays alone. The address (address.js) names the input as well
// as the step: #values=5,3,9,1&step=4, or #size=20&shape=few&seed=7&step=4,
// with &order=smallest-first and &versus=reversed (or versus=4,8,1);
// #step=K alone is the page's own values.
import { nameCases, newSeed, program } from "./common.js";
import { address } from "./address.js";
import { page } from "./page.js";
import { $, on, setText, root } from "./dom.js";
import "./module/sort_module.js";
import { experiment } from "./experiment.js";

(function () {
  const inputKeys = ["values", "size", "shape", "seed", "order", "versus"];
  const noKeys = { values: null, size: null, shape: null, seed: null, order: null, versus: null };
  let api = null;
  let sweepWords = null; // the experiment's module's words (experiment.js)
  // The input played, as the address names it: each of inputKeys, null where
  // it has none; all null for the page's own values.
  let played = noKeys;

  function ownData() {
    return JSON.parse($("sort-data").textContent);
  }

  // The values as operands; "--" first when one of them looks like an option.
  function operands(values) {
    return (values.some((v) => v < 0) ? "-- " : "") + values.join(" ");
  }
  function listed(values) {
    return values.join(", ");
  }
  function sameInput(keys) {
    return inputKeys.every((key) => keys[key] === played[key]);
  }
  // "largest first" for "largest-first".
  function spoken(order) {
    return order.replace("-", " ");
  }

  // One problem is shown at a time: the last input's.
  const fields = {
    values: ["values-field", "values-message"],
    size: ["size-field", "generate-message"],
    shape: ["shape-field", "generate-message"],
    seed: ["seed-field", "generate-message"],
    order: ["order-field", "beside-message"],
    beside: ["other-values-field", "beside-message"],
  };
  function say(problem, message, otherwise) {
    clearProblems();
    $("input-details").open = true;
    const [fieldId, messageId] = fields[problem] || [null, otherwise];
    $(messageId).textContent = message;
    if (fieldId !== null) {
      $(fieldId).setAttribute("aria-invalid", "true");
    }
  }
  function clearProblems() {
    for (const key in fields) {
      $(fields[key][0]).removeAttribute("aria-invalid");
    }
    for (const id of ["values-message", "generate-message", "beside-message"]) {
      $(id).textContent = "";
    }
  }

  // The command that writes the same page, the run beside included.
  function commandOf(made) {
    const keys = made.keys;
    const data = made.data;
    let command = program;
    if (keys.size !== null) {
      command += " --size " + keys.size + " --shape " + keys.shape;
    }
    if (data.order !== api.orders[0]) {
      command += " --order " + data.order;
    }
    if (data.versus) {
      const kind = data.versus.kind;
      command += " --versus " + (kind === "values" ? data.versus.run.values.join(",") : kind);
    }
    const seed = keys.seed !== null ? keys.seed : data.versus && data.versus.seed;
    if (seed !== null && seed !== undefined) {
      command += " --seed " + seed;
    }
    return command + (keys.size !== null ? "" : " " + operands(data.values));
  }

  // The controls as the data played has them.
  function showChoices(data) {
    $("order-field").value = data.order;
    const kind = data.versus ? data.versus.kind : "";
    $("beside-field").value = kind;
    if (kind === "values") {
      $("other-values-field").value = listed(data.versus.run.values);
    }
    showBesideFields();
  }

  function play(made, step) {
    clearProblems();
    played = made.keys;
    address.set(made.keys, "panel");
    if (made.kept) {
      address.set(made.kept, "panel");
    }
    $("command-line").value = commandOf(made);
    $("values-field").value = listed(made.data.values);
    showChoices(made.data);
    page.load(made.data, step);
    if (made.besideProblem) {
      const problem = made.besideProblem.problem;
      if (problem === "beside") {
        // Shown as given, in the field for other values.
        $("beside-field").value = "values";
        $("other-values-field").value = made.besideText;
        showBesideFields();
      }
      say(problem === "seed" ? null : problem, made.besideProblem.message, "beside-message");
    }
  }

  // Values typed, generated or arranged replace what the address gave: what
  // was said about that address no longer applies.
  function playedByHand() {
    address.say("address", "");
  }

  // The order chosen, and the keys of values read or made: the values
  // themselves; the order where it is not the first (largest first).
  function chosenOrder() {
    return $("order-field").value || api.orders[0];
  }
  function typedKeys(made) {
    return Object.assign({}, noKeys, { values: made.data.values.join(","), order: orderKey(made.data.order) });
  }
  function orderKey(order) {
    return order === api.orders[0] ? null : order;
  }

  // The run beside, as the controls choose it: { kind, text, seed } (kind ""
  // for none), the seed drawn anew unless the values were drawn by one.
  function chosenBeside(keys) {
    return {
      kind: $("beside-field").value, text: $("other-values-field").value,
      seed: keys.seed !== null ? keys.seed : String(newSeed()),
    };
  }

  // Sets beside the first run in `made` the run `beside` asks for: { kind,
  // text, seed } as chosenBeside() gives it, or kind null for the text as
  // the address gives it; null or kind "" for none. Where it is refused,
  // made.besideProblem says why, and the first run plays alone.
  function addBeside(made, beside) {
    if (beside === null || beside.kind === "") {
      return made;
    }
    const found = api.beside(beside.kind, beside.text, beside.seed);
    if (found.versus === undefined) {
      made.besideProblem = found;
      made.besideText = beside.text;
      if (beside.kind === null) {
        // As the address gave it, kept there so that the link can be mended.
        made.kept = found.problem === "seed" ? { versus: beside.text, seed: beside.seed } : { versus: beside.text };
      }
      return made;
    }
    const kind = found.versus.kind;
    made.data.versus = found.versus;
    made.keys.versus = kind === "values" ? found.versus.run.values.join(",") : kind;
    if (kind === "shuffled") {
      made.keys.seed = String(found.versus.seed);
    }
    return made;
  }

  // Each kind of input: read it, and play it or say what was wrong with it.
  // True when it played.
  function sortTyped(text, step) {
    const made = api.sortValues(text, chosenOrder());
    if (made.data === undefined) {
      say(made.problem, made.message, "values-message");
      return false;
    }
    made.keys = typedKeys(made);
    playedByHand();
    play(addBeside(made, chosenBeside(made.keys)), step);
    return true;
  }

  function shapeNamed(name) {
    return api.shapes.find((shape) => shape.name === name);
  }

  // `seed` null where none is given: the seed field is off for a shape that
  // draws nothing, and a link may name none.
  function generated(size, shape, seed, order) {
    const made = api.generate(size, shape, seed, order);
    if (made.data === undefined) {
      return made;
    }
    const N = made.data.values.length;
    const usesSeed = shapeNamed(shape).usesSeed;
    made.keys = Object.assign({}, noKeys, {
      size: String(N), shape: shape, seed: usesSeed ? String(made.seed) : null, order: orderKey(made.data.order),
    });
    return made;
  }

  function showGenerated(made) {
    $("size-field").value = made.keys.size;
    $("shape-field").value = made.keys.shape;
    if (made.keys.seed !== null) {
      $("seed-field").value = made.keys.seed;
    }
    showSeedField();
  }

  function generate(size, shape, seed, step) {
    const made = generated(size, shape, seed, chosenOrder());
    if (made.data === undefined) {
      say(made.problem, made.message, "generate-message");
      return false;
    }
    showGenerated(made);
    playedByHand();
    play(addBeside(made, chosenBeside(made.keys)), step);
    return true;
  }

  // The seed in the field, or null where the shape draws nothing.
  function seedInField() {
    return $("seed-field").disabled ? null : $("seed-field").value;
  }

  function arrange(kind) {
    const made = api.arrange(kind, newSeed(), chosenOrder());
    if (made.data === undefined) {
      say(made.problem, made.message, "values-message");
      return;
    }
    made.keys = typedKeys(made);
    playedByHand();
    play(addBeside(made, chosenBeside(made.keys)), 0);
  }

  // The values played, again, in the order and with the run beside them
  // that the controls now choose.
  function playAgain() {
    let made;
    if (played.size !== null) {
      made = generated(played.size, played.shape, played.seed, chosenOrder());
    } else {
      made = api.sortValues(played.values !== null ? played.values : listed(ownData().values), chosenOrder());
      made.keys = made.data && typedKeys(made);
    }
    if (made.data === undefined) {
      say(made.problem, made.message, "beside-message");
      return;
    }
    playedByHand();
    // A shuffle beside them keeps its seed.
    play(addBeside(made, chosenBeside(made.keys.seed !== null ? made.keys : played)), 0);
  }

  function showSeedField() {
    const shape = shapeNamed($("shape-field").value);
    const usesSeed = shape !== undefined && shape.usesSeed;
    $("seed-field").disabled = !usesSeed;
    $("new-seed").disabled = !usesSeed;
  }

  // The choices that follow the order: the arrangements' names, and the run
  // sorted the other way; the field for other values, where they are chosen.
  // The arrangements and shapes name the case each is for the order, as
  // exam papers do: in order the best case, reversed the worst, shuffled the
  // average.
  function showBesideFields() {
    const order = chosenOrder();
    const other = api.orders.find((name) => name !== order);
    setText("arrange-in-order", "In order, " + spoken(order) + " (best case)");
    setText("arrange-reversed", "Reversed, " + spoken(other) + " (worst case)");
    setText("arrange-shuffled", "Shuffled (average case)");
    nameCases($("shape-field"), order);
    for (const option of $("beside-field").options) {
      if (option.value !== "") {
        option.textContent = api.label(option.value, order);
      }
    }
    $("other-values").hidden = $("beside-field").value !== "values";
  }

  // What the address names, read by the module: { data, keys } for an
  // input it plays, with besideProblem where the run beside it is refused;
  // { problem, message, where } for one refused. What the address gives is
  // put into the fields where a mistake in it shows.
  function inputInAddress(given) {
    let order = api.orders[0];
    let orderProblem = null;
    if (given.has("order")) {
      const named = given.get("order");
      if (api.orders.indexOf(named) >= 0) {
        order = named;
      } else {
        orderProblem = { problem: "order", message: sweepWords.orderProblem(named), kept: { order: named } };
      }
    }
    const seed = given.has("seed") ? given.get("seed") : null;
    const beside = given.has("versus") ? { kind: null, text: given.get("versus"), seed: seed } : null;
    let made;
    if (given.has("values")) {
      made = api.sortValues(given.get("values"), order);
      if (made.data === undefined) {
        $("values-field").value = given.get("values");
        made.where = "values-message";
        return made;
      }
      made.keys = typedKeys(made);
    } else if (given.has("size")) {
      const shape = given.has("shape") ? given.get("shape") : "random";
      made = generated(given.get("size"), shape, seed, order);
      if (made.data === undefined) {
        $("size-field").value = given.get("size");
        if (shapeNamed(shape) !== undefined) {
          $("shape-field").value = shape;
          showSeedField();
        }
        if (seed !== null) {
          $("seed-field").value = seed;
        }
        made.where = "generate-message";
        return made;
      }
    } else {
      const data = ownData();
      if (!given.has("order") && beside === null) {
        // The page's own run, and its own run beside it where it has one.
        return { data: data, keys: noKeys };
      }
      made = api.sortValues(listed(data.values), order);
      made.keys = Object.assign({}, noKeys, { order: orderKey(order) });
    }
    made = addBeside(made, beside);
    if (orderProblem !== null) {
      made.besideProblem = orderProblem;
      made.kept = Object.assign({}, made.kept, orderProblem.kept);
    }
    return made;
  }

  // Plays the input the address names, unless it is the one played: then,
  // as when it is refused, the step alone follows the address. True when it
  // played, and the page has nothing left to do for the address. What it
  // refuses stays in the address as given, so that the link can be mended.
  function followAddress() {
    const made = inputInAddress(address.reading());
    if (made.data === undefined) {
      say(made.problem, made.message, made.where);
      return false;
    }
    if (sameInput(made.keys) && !made.besideProblem) {
      clearProblems();
      address.set(played, "panel");
      return false;
    }
    if (made.keys.size !== null) {
      showGenerated(made);
    }
    const step = address.step();
    play(made, step === null ? 0 : step);
    return true;
  }

  function start(made, words) {
    api = made;
    sweepWords = words;
    setText("most-values", String(api.mostValues));
    for (const shape of api.shapes) {
      const option = document.createElement("option");
      option.value = shape.name;
      option.textContent = shape.name;
      $("shape-field").appendChild(option);
    }
    for (const order of api.orders) {
      $("order-field").appendChild(new Option(spoken(order), order));
    }
    for (const kind of api.kinds) {
      $("beside-field").appendChild(new Option(kind, kind));
    }
    showSeedField();
    const own = ownData();
    $("values-field").value = listed(own.values);
    $("command-line").value = commandOf({ data: own, keys: noKeys });
    showChoices(own);

    on("typed", "submit", (event) => {
      event.preventDefault();
      sortTyped($("values-field").value, 0);
    });
    on("generated", "submit", (event) => {
      event.preventDefault();
      generate($("size-field").value, $("shape-field").value, seedInField(), 0);
    });
    on("new-seed", "click", () => {
      $("seed-field").value = String(newSeed());
      generate($("size-field").value, $("shape-field").value, seedInField(), 0);
    });
    on("shape-field", "change", showSeedField);
    on("arrange-in-order", "click", () => arrange("in-order"));
    on("arrange-reversed", "click", () => arrange("reversed"));
    on("arrange-equal", "click", () => arrange("equal"));
    on("arrange-shuffled", "click", () => arrange("shuffled"));
    on("command-line", "focus", () => $("command-line").select());
    // A new order or run beside plays at once; other values once given.
    on("order-field", "change", playAgain);
    on("beside-field", "change", () => {
      showBesideFields();
      if ($("beside-field").value === "values") {
        $("other-values-field").focus();
      } else {
        playAgain();
      }
    });
    on("beside-form", "submit", (event) => {
      event.preventDefault();
      playAgain();
    });

    page.onAddress = followAddress;
    // The address as given at load: the page shows its own values at its
    // step until now, and the address is written anew whatever came of it.
    followAddress();
    address.write();
    $("input-fields").disabled = false;
    root.dataset.panel = "ready";
  }

  // Where the module cannot start, the panel says why, and the address
  // keeps what it names, to be played where the module can.
  function cannotStart(failure) {
    const given = address.reading();
    const namesInput = inputKeys.some((key) => given.has(key));
    let why = "its WebAssembly module did not start (" + failure.name + ")";
    if (typeof WebAssembly !== "object") {
      why = "this browser does not run WebAssembly";
    } else if (/Content.Security.Policy|CSP|unsafe-eval/i.test(failure.message)) {
      why = "the policy the page was opened with forbids compiling WebAssembly";
    }
    address.say(
      "panel",
      "The input panel cannot start here (" + why + "), so the page plays its own values" +
        (namesInput ? ", not those the address names; the address keeps them as they are" : ""),
    );
    root.dataset.panel = "failed";
  }

  // The panel takes an order's words from the experiment's module.
  Promise.resolve().then(() => Promise.all([window.sortModule.start($("sort-module").textContent.trim()),
    experiment.started()])).then((started) => start(started[0], started[1]), cannotStart);
})();
