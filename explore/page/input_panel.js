"use strict";
// The input panel: values typed, generated or arranged again are read,
// generated and sorted by the program's own code, the page's WebAssembly
// module (sort_module.js), and played by the page through stepPage.load().
// A bad input is shown and announced next to its field in the program's own
// words; what is played, and what was typed, stay as they are. The address
// names the input as well as the step: #values=5,3,9,1&step=4, or
// #size=20&shape=few&seed=7&step=4; #step=K alone is the page's own values.
(function () {
  const page = window.stepPage;
  const $ = (id) => document.getElementById(id);
  const program = "insertion-sort-explore";
  let api = null;
  let playedInput = ""; // the input as the address names it, "" for the page's own values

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

  // One problem is shown at a time: the last input's.
  function say(field, messageId, text) {
    clearProblems();
    $("input-details").open = true;
    $(messageId).textContent = text;
    if (field !== null) {
      field.setAttribute("aria-invalid", "true");
    }
  }
  function clearProblems() {
    for (const id of ["values-field", "size-field", "seed-field"]) {
      $(id).removeAttribute("aria-invalid");
    }
    $("values-message").textContent = "";
    $("generate-message").textContent = "";
  }

  function play(data, input, step, command) {
    clearProblems();
    playedInput = input;
    $("command-line").value = command;
    $("values-field").value = listed(data.values);
    page.load(data, step, input);
  }

  function shapeIndex(name) {
    return api.shapes.findIndex((shape) => shape.name === name);
  }

  // Each kind of input: read it, and play it or say what was wrong with it.
  // True when it played.
  function sortTyped(text, step) {
    const made = api.sortValues(text);
    if (made.data === undefined) {
      say($("values-field"), "values-message", made.message);
      return false;
    }
    play(made.data, "values=" + made.data.values.join(","), step,
      program + " " + operands(made.data.values));
    return true;
  }

  // `seed` null where none is given: the seed field is off for a shape that
  // draws nothing, and a link may name none.
  function generate(size, shape, seed, step) {
    const made = api.generate(size, shape, seed);
    if (made.data === undefined) {
      say($(made.problem + "-field"), "generate-message", made.message);
      return false;
    }
    const index = shapeIndex(shape);
    let input = "size=" + made.data.values.length + "&shape=" + shape;
    let command = program + " --size " + made.data.values.length + " --shape " + shape;
    if (api.shapes[index].usesSeed) {
      input += "&seed=" + made.seed;
      command += " --seed " + made.seed;
    }
    $("size-field").value = String(made.data.values.length);
    $("shape-field").value = shape;
    $("seed-field").value = api.shapes[index].usesSeed ? String(made.seed) : $("seed-field").value;
    showSeedField();
    play(made.data, input, step, command);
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
      say(null, "values-message", made.message);
      return;
    }
    play(made.data, "values=" + made.data.values.join(","), 0,
      program + " " + operands(made.data.values));
  }

  function showSeedField() {
    const index = shapeIndex($("shape-field").value);
    const usesSeed = index >= 0 && api.shapes[index].usesSeed;
    $("seed-field").disabled = !usesSeed;
    $("new-seed").disabled = !usesSeed;
  }

  // Plays the input the address names, unless it is the one played: true
  // when the page has nothing left to do for the address.
  function followAddress(hash) {
    const fields = new URLSearchParams(hash.replace(/^#/, ""));
    const step = /^\d+$/.test(fields.get("step") || "") ? Number(fields.get("step")) : 0;
    fields.delete("step");
    const input = fields.toString().replace(/%2C/g, ",");
    if (input === playedInput) {
      return false;
    }
    // What the address gives is put into the fields, where a mistake in it shows.
    if (fields.has("values")) {
      $("values-field").value = fields.get("values");
      return sortTyped(fields.get("values"), step);
    }
    if (fields.has("size")) {
      $("size-field").value = fields.get("size");
      if (fields.has("seed")) {
        $("seed-field").value = fields.get("seed");
      }
      return generate(fields.get("size"), fields.get("shape") || "random", fields.get("seed"), step);
    }
    const data = ownData();
    play(data, "", step, program + " " + operands(data.values));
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
    followAddress(page.startAddress);
    $("input-fields").disabled = false;
    document.documentElement.dataset.panel = "ready";
  }

  window.sortModule.start($("sort-module").textContent.trim()).then(start, (failure) => {
    document.documentElement.dataset.panel = "failed";
    console.error("The input panel's module did not start: " + failure);
  });
})();
