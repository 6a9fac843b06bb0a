// The page's WebAssembly module (sort_module.cpp) from JavaScript: text goes
// in, and what comes back, plain numbers and text, is put together into the
// data the page plays, the same object the program writes into the page
// (page.cpp's pageData). Nothing here reads, sorts or generates values.
// Touches no page: Node runs it as well, for the tests.
(function (scope) {
  // The module's packed bytes from the page's text of them, as embed.cmake
  // writes it (text_from_hex): each 20 bits three digits of 91, the lowest
  // first; or a digit and a wide character, 753571 + digit + 91 * wide; or a
  // wide character and a digit, 925288 + wide + 1887 * digit. At the end, a
  // digit alone is 6 bits and two digits alone are 13. The digits 0 to 90 are
  // the characters from "!" to "~" without '"', "<" and "@", the wide
  // characters 0 to 1886 those from U+00A1 to U+07FF.
  function packedBytes(text) {
    const code = (k) => text.charCodeAt(k);
    const digit = (k) => code(k) - 33 - (code(k) > 34) - (code(k) > 60) - (code(k) > 64);
    const bytes = new Uint8Array(text.length * 2);
    let held = 0;
    let bits = 0;
    let length = 0;
    for (let k = 0; k < text.length;) {
      let value = 0;
      let width = 20;
      if (code(k) > 160) {
        value = 925288 + code(k) - 161 + 1887 * digit(k + 1);
        k += 2;
      } else if (code(k + 1) > 160) {
        value = 753571 + digit(k) + 91 * (code(k + 1) - 161);
        k += 2;
      } else if (k + 1 === text.length) {
        value = digit(k);
        width = 6;
        k += 1;
      } else if (k + 2 === text.length) {
        value = digit(k) + 91 * digit(k + 1);
        width = 13;
        k += 2;
      } else {
        value = digit(k) + 91 * digit(k + 1) + 8281 * digit(k + 2);
        k += 3;
      }
      held = (held << width) | value;
      bits += width;
      while (bits >= 8) {
        bits -= 8;
        bytes[length++] = held >> bits;
      }
      held &= (1 << bits) - 1;
    }
    return bytes.subarray(0, length);
  }

  // Text in an instance's memory: C strings read out, UTF-8 written into the
  // room the module hands out (`room(which, bytes)`), and the module's own
  // numbering of what it names (`nameAt(k)`, null past the last), so that
  // nothing here copies the module's numbers by hand. The experiment uses it
  // too, over an instance of its own.
  function memoryOf(m) {
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();
    function cString(pointer) {
      const memory = new Uint8Array(m.memory.buffer);
      let end = pointer;
      while (memory[end] !== 0) {
        ++end;
      }
      return decoder.decode(memory.subarray(pointer, end));
    }
    function names(nameAt) {
      const found = [];
      for (let k = 0; nameAt(k) !== 0; ++k) {
        found.push(cString(nameAt(k)));
      }
      return found;
    }
    return {
      cString: cString,
      text(pointer, length) {
        return decoder.decode(new Uint8Array(m.memory.buffer, pointer, length));
      },
      put(room, which, text) {
        const bytes = encoder.encode(text);
        const at = room(which, bytes.length);
        new Uint8Array(m.memory.buffer, at, bytes.length).set(bytes);
      },
      names: names,
      // The number the module gives `name`: one it does not have is a
      // mistake here, said at once.
      numbers(nameAt) {
        const known = names(nameAt);
        return (name) => {
          const k = known.indexOf(name);
          if (k < 0) {
            throw new Error("the page's module has no '" + name + "'");
          }
          return k;
        };
      },
    };
  }

  // The module's functions over an instance of it.
  function wrap(instance) {
    const m = instance.exports;
    m._initialize();
    const memory = memoryOf(m);
    const cString = memory.cString;
    const names = memory.names;
    const numbers = memory.numbers;
    function setText(which, text) {
      memory.put(m.text_buffer, which, text);
    }
    // `count` numbers of the module's memory from `pointer`, as a plain
    // array; `reachedFront`, where it is given, becomes null. A loop, not
    // Array.from(...).map(...), which goes through an iterator and a
    // callback for every number and took longer than the module's sort of
    // values already in order.
    function ints(pointer, count, reachedFront) {
      const memory = new Int32Array(m.memory.buffer, pointer, count);
      const numbers = new Array(count);
      for (let k = 0; k < count; ++k) {
        const number = memory[k];
        numbers[k] = number === reachedFront ? null : number;
      }
      return numbers;
    }
    function message() {
      return memory.text(m.message_text(), m.message_length());
    }
    const textNames = names(m.text_name);
    const text = numbers(m.text_name);
    const figureNumber = numbers(m.figure_name);
    const arrangement = numbers(m.arrangement_name);
    // The kinds of run beside(), as --versus and the address name them.
    const kinds = names(m.versus_kind_name);

    // The orders by name, numbered as the module numbers them, and the
    // words of the steps in each.
    const orders = names(m.order_name);
    const wordNames = names(m.step_word_name);
    const words = {};
    orders.forEach((order, code) => {
      const inOrder = {};
      wordNames.forEach((name, k) => {
        inOrder[name] = cString(m.step_template(k, code));
      });
      inOrder.swapMeaning = cString(m.swap_meaning());
      words[order] = inOrder;
    });
    // An order's number; largest first when none is named.
    const orderCode = (order) => orders.indexOf(order === undefined ? orders[0] : order);
    const shapes = names(m.shape_name)
      .map((name, k) => ({ name: name, usesSeed: m.shape_uses_seed(k) === 1 }));

    // What the module played last, in the order it played it into, as the
    // page's data.
    function played() {
      const order = orders[m.shown_order()];
      const N = m.count();
      const reachedFront = m.reached_front();
      const figure = (name) => m.figure(figureNumber(name));
      return {
        order: order,
        values: ints(m.values(), N),
        range: { lowest: figure("lowest"), highest: figure("highest") },
        passes: {
          held: ints(m.held(), N - 1),
          down: ints(m.down(), N - 1),
          stop: ints(m.stop(), N - 1, reachedFront),
        },
        words: words[order],
        results: { compares: figure("compares"), swaps: figure("swaps") },
        bounds: {
          fewestCompares: figure("fewestCompares"), mostCompares: figure("mostCompares"),
          fewestSwaps: figure("fewestSwaps"), mostSwaps: figure("mostSwaps"),
        },
      };
    }
    // { data, seed } when it played (the seed generate() drew with, 0 for a
    // shape that draws nothing), and { problem, message } when not: the
    // problem is the text that was wrong ("values", "size", "shape",
    // "seed"), or "" when none was.
    function outcome(status) {
      if (status === 0) {
        return { data: played(), seed: m.figure(figureNumber("seed")) };
      }
      const at = m.problem_text();
      return { problem: at >= 0 ? textNames[at] : "", message: message() };
    }

    // Each sort takes the order last, by name ("largest-first",
    // "smallest-first", as in `orders`); left out, largest first.
    return {
      shapes: shapes,
      orders: orders,
      kinds: kinds,
      mostValues: m.most_values(),
      // The values read from `values` as the program reads them.
      sortValues(values, order) {
        setText(text("values"), values);
        return outcome(m.sort_values(orderCode(order)));
      },
      // The values --size, --shape and --seed give, from their texts, judged
      // as the program judges them; `seed` null is a run without --seed.
      generate(size, shape, seed, order) {
        setText(text("size"), size);
        setText(text("shape"), shape);
        setText(text("seed"), seed === null ? "" : seed);
        return outcome(m.generate(seed === null ? 0 : 1, orderCode(order)));
      },
      // From the values played last, by the arrangement's name, relative to
      // the order: "in-order", "reversed", "equal", or "shuffled" by `seed`.
      arrange(kind, seed, order) {
        return outcome(m.arrange(arrangement(kind), seed >>> 0, orderCode(order)));
      },
      // What the table of both calls a run of `kind` beside one in `order`.
      label(kind, order) {
        return cString(m.versus_label(kinds.indexOf(kind), orderCode(order)));
      },
      // The run beside the values played last, as the page's data has it
      // under "versus", in { versus }; or { problem, message }. `kind` by
      // name, as in `kinds` ("values" reads `given` as the values are read),
      // or null to read `given` as the address gives it: a kind's name, or
      // values. A shuffle is by the text `seed`, judged as --seed is; by 0
      // where it is null.
      beside(kind, given, seed) {
        setText(text("beside"), given);
        setText(text("seed"), seed === null ? "" : seed);
        const status = m.beside(kind === null ? -1 : kinds.indexOf(kind), seed === null ? 0 : 1);
        if (status !== 0) {
          return outcome(status);
        }
        const named = kinds[m.beside_kind()];
        const versus = { kind: named, run: played() };
        if (named === "shuffled") {
          versus.seed = m.figure(figureNumber("seed"));
        }
        versus.labels = [cString(m.beside_text(0)), cString(m.beside_text(1))];
        versus.sentence = cString(m.beside_text(2));
        return { versus: versus };
      },
    };
  }

  // The module's bytes from the page's text of them, gzip-compressed there
  // and unpacked by the browser (or Node.js); or the module's bytes as they
  // are, where there is no page (Node.js, for the tests).
  function moduleBytes(text) {
    if (typeof WebAssembly !== "object") {
      throw new Error("this browser does not run WebAssembly");
    }
    if (typeof text !== "string") {
      return text;
    }
    if (typeof DecompressionStream !== "function") {
      throw new Error("this browser cannot unpack the page's module (no DecompressionStream)");
    }
    const unpacked = new Blob([packedBytes(text)]).stream()
      .pipeThrough(new DecompressionStream("gzip"));
    return new Response(unpacked).arrayBuffer();
  }

  // The module compiled, once for the page's text of it: the input panel
  // and the experiment each start an instance of their own from it.
  let compiled = null;
  let compiledFrom = null;
  function instance(text) {
    if (compiled === null || compiledFrom !== text) {
      compiledFrom = text;
      compiled = new Promise((resolve) => resolve(moduleBytes(text)))
        .then((bytes) => WebAssembly.compile(bytes));
    }
    return compiled.then((module) => WebAssembly.instantiate(module, {}));
  }

  scope.sortModule = {
    // A new instance of the module from its text in the page (or its bytes),
    // which is unpacked and compiled only the first time: a promise, refused
    // (never thrown) where it cannot start: a browser without WebAssembly or
    // DecompressionStream, or a policy that forbids compiling WebAssembly.
    instance: instance,
    memoryOf: memoryOf,
    // The same, as the functions the input panel uses.
    start(text) {
      return instance(text).then(wrap);
    },
    // The module's bytes from the page's text of them: a promise.
    moduleBytes: moduleBytes,
  };
})(typeof window === "undefined" ? globalThis : window);
