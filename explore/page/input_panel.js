"use strict";
// The input panel: values typed, generated or arranged again are read,
// generated and sorted by the program's own code, the page's WebAssembly
// module (sort_module.js), and played by the page through stepPage.load().
// A bad input is shown and announced next to its field in the program's own
// words; what is played, and what was typed, stay as they are. The address
// (address.js) names the input as well as the step: #values=5,3,9,1&step=4,
// or #size=20&shape=few&seed=7&step=4; #step=K alone is the page's own values.
(function () {
  const page = window.stepPage;
  const address = window.stepAddress;
  const $ = (id) => document.getElementById(id);
  const program = "insertion-sort-explore";
  const inputKeys = ["values", "size", "shape", "seed"];
  let api = null;
  // The input played, as the address names it: each of inputKeys, null where
  // it has none; all null for the page's own values.
  let played = { values: null, size: null, shape: null, seed: null };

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

  // One problem is shown at a time: the last input's.
  const fields = {
    values: ["values-field", "values-message"],
    size: ["size-field", "generate-message"],
    shape: ["shape-field", "generate-message"],
    seed: ["seed-field", "generate-message"],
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
    for (const key of inputKeys) {
      $(fields[key][0]).removeAttribute("aria-invalid");
    }
    $("values-message").textContent = "";
    $("generate-message").textContent = "";
  }

  function play(data, keys, step, command) {
    clearProblems();
    played = keys;
    address.set(keys);
    $("command-line").value = command;
    $("values-field").value = listed(data.values);
    page.load(data, step);
  }

  // Values typed, generated or arranged replace what the address gave: what
  // was said about that address no longer applies.
  function playedByHand() {
    address.say("address", "");
  }

  function typedKeys(made) {
    return { values: made.data.values.join(","), size: null, shape: null, seed: null };
  }

  // Each kind of input: read it, and play it or say what was wrong with it.
  // True when it played.
  function sortTyped(text, step) {
    const made = api.sortValues(text);
    if (made.data === undefined) {
      say(made.problem, made.message, "values-message");
      return false;
    }
    playedByHand();
    play(made.data, typedKeys(made), step, program + " " + operands(made.data.values));
    return true;
  }

  function shapeNamed(name) {
    return api.shapes.find((shape) => shape.name === name);
  }

  // `seed` null where none is given: the seed field is off for a shape that
  // draws nothing, and a link may name none.
  function generated(size, shape, seed) {
    const made = api.generate(size, shape, seed);
    if (made.data === undefined) {
      return made;
    }
    const N = made.data.values.length;
    const usesSeed = shapeNamed(shape).usesSeed;
    made.keys = { values: null, size: String(N), shape: shape, seed: usesSeed ? String(made.seed) : null };
    made.command = program + " --size " + N + " --shape " + shape + (usesSeed ? " --seed " + made.seed : "");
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
    const made = generated(size, shape, seed);
    if (made.data === undefined) {
      say(made.problem, made.message, "generate-message");
      return false;
    }
    showGenerated(made);
    playedByHand();
    play(made.data, made.keys, step, made.command);
    return true;
  }

  // The seed in the field, or null where the shape draws nothing.
  function seedInField() {
    return $("seed-field").disabled ? null : $("seed-field").value;
  }

  function newSeed() {
    const drawn = new Uint32Array(1);
    crypto.getRandomValues(drawn);
    return drawn[0];
  }

  function arrange(kind) {
    const made = api.arrange(kind, newSeed());
    if (made.data === undefined) {
      say(made.problem, made.message, "values-message");
      return;
    }
    playedByHand();
    play(made.data, typedKeys(made), 0, program + " " + operands(made.data.values));
  }

  function showSeedField() {
    const shape = shapeNamed($("shape-field").value);
    const usesSeed = shape !== undefined && shape.usesSeed;
    $("seed-field").disabled = !usesSeed;
    $("new-seed").disabled = !usesSeed;
  }

  // What the address names, read by the module: { data, keys, command } for
  // an input it plays, { problem, message, where } for one refused. What the
  // address gives is put into the fields where a mistake in it shows.
  function inputInAddress(given) {
    if (given.has("values")) {
      const made = api.sortValues(given.get("values"));
      if (made.data === undefined) {
        $("values-field").value = given.get("values");
        made.where = "values-message";
        return made;
      }
      made.keys = typedKeys(made);
      made.command = program + " " + operands(made.data.values);
      return made;
    }
    if (given.has("size")) {
      const shape = given.has("shape") ? given.get("shape") : "random";
      const seed = given.has("seed") ? given.get("seed") : null;
      const made = generated(given.get("size"), shape, seed);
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
      return made;
    }
    const data = ownData();
    return {
      data: data,
      keys: { values: null, size: null, shape: null, seed: null },
      command: program + " " + operands(data.values),
    };
  }

  // Plays the input the address names, unless it is the one played: then,
  // as when it is refused, the step alone follows the address. True when it
  // played, and the page has nothing left to do for the address.
  function followAddress() {
    const made = inputInAddress(address.reading());
    if (made.data === undefined) {
      say(made.problem, made.message, made.where);
      address.set(played);
      return false;
    }
    if (sameInput(made.keys)) {
      clearProblems();
      address.set(played);
      return false;
    }
    if (made.keys.size !== null) {
      showGenerated(made);
    }
    const step = address.step();
    play(made.data, made.keys, step === null ? 0 : step, made.command);
    return true;
  }

  function start(made) {
    api = made;
    $("most-values").textContent = String(api.mostValues);
    for (const shape of api.shapes) {
      const option = document.createElement("option");
      option.value = shape.name;
      option.textContent = shape.name;
      $("shape-field").appendChild(option);
    }
    showSeedField();
    const own = ownData();
    $("values-field").value = listed(own.values);
    $("command-line").value = program + " " + operands(own.values);

    $("typed").addEventListener("submit", (event) => {
      event.preventDefault();
      sortTyped($("values-field").value, 0);
    });
    $("generated").addEventListener("submit", (event) => {
      event.preventDefault();
      generate($("size-field").value, $("shape-field").value, seedInField(), 0);
    });
    $("new-seed").addEventListener("click", () => {
      $("seed-field").value = String(newSeed());
      generate($("size-field").value, $("shape-field").value, seedInField(), 0);
    });
    $("shape-field").addEventListener("change", showSeedField);
    $("arrange-in-order").addEventListener("click", () => arrange("in-order"));
    $("arrange-reversed").addEventListener("click", () => arrange("reversed"));
    $("arrange-equal").addEventListener("click", () => arrange("equal"));
    $("arrange-shuffled").addEventListener("click", () => arrange("shuffled"));
    $("command-line").addEventListener("focus", () => $("command-line").select());

    page.onAddress = followAddress;
    // The address as given at load: the page shows its own values at its
    // step until now, and the address is written anew whatever came of it.
    followAddress();
    address.write();
    $("input-fields").disabled = false;
    document.documentElement.dataset.panel = "ready";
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
    document.documentElement.dataset.panel = "failed";
  }

  window.sortModule.start($("sort-module").textContent.trim()).then(start, cannotStart);
})();
