// The page's WebAssembly module (sort_module.cpp) from JavaScript: text goes
// in, and what comes back, plain numbers and text, is put together into the
// data the page plays, the same object the program writes into the page
// (page.cpp's pageData). Nothing here reads, sorts or generates values.
// Touches no page: Node runs it as well, for the tests.
(function (scope) {
  const figures = {
    compares: 0, swaps: 1, fewestCompares: 2, mostCompares: 3, fewestSwaps: 4, mostSwaps: 5,
    lowest: 6, highest: 7, seed: 8,
  };
  const texts = { values: 0, size: 1, seed: 2 };

  function bytesOfBase64(base64) {
    const binary = atob(base64);
    const bytes = new Uint8Array(binary.length);
    for (let k = 0; k < binary.length; ++k) {
      bytes[k] = binary.charCodeAt(k);
    }
    return bytes;
  }

  // The module's functions over an instance of it.
  function wrap(instance) {
    const m = instance.exports;
    m._initialize();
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
    function setText(which, text) {
      const bytes = encoder.encode(text);
      const at = m.text_buffer(which, bytes.length);
      new Uint8Array(m.memory.buffer, at, bytes.length).set(bytes);
    }
    function ints(pointer, count) {
      return Array.from(new Int32Array(m.memory.buffer, pointer, count));
    }
    function message() {
      return decoder.decode(new Uint8Array(m.memory.buffer, m.message_text(), m.message_length()));
    }

    // The orders by name, numbered as the module numbers them, and the
    // words of the steps in each.
    const orders = [];
    for (let k = 0; cString(m.order_name(k)) !== ""; ++k) {
      orders.push(cString(m.order_name(k)));
    }
    const words = {};
    orders.forEach((order, code) => {
      const inOrder = {};
      for (let k = 0; m.step_word_name(k) !== 0; ++k) {
        inOrder[cString(m.step_word_name(k))] = cString(m.step_template(k, code));
      }
      inOrder.swapMeaning = cString(m.swap_meaning());
      words[order] = inOrder;
    });
    // An order's number; largest first when none is named.
    const orderCode = (order) => orders.indexOf(order === undefined ? orders[0] : order);
    const shapes = [];
    for (let k = 0; cString(m.shape_name(k)) !== ""; ++k) {
      shapes.push({ name: cString(m.shape_name(k)), usesSeed: m.shape_uses_seed(k) === 1 });
    }

    // What the module played last, into `order`, as the page's data.
    function played(order) {
      const N = m.count();
      const reachedFront = m.reached_front();
      const figure = (name) => m.figure(figures[name]);
      return {
        order: order,
        values: ints(m.values(), N),
        range: { lowest: figure("lowest"), highest: figure("highest") },
        passes: {
          held: ints(m.held(), N - 1),
          down: ints(m.down(), N - 1),
          stop: ints(m.stop(), N - 1).map((stop) => (stop === reachedFront ? null : stop)),
        },
        words: words[order],
        results: { compares: figure("compares"), swaps: figure("swaps") },
        bounds: {
          fewestCompares: figure("fewestCompares"), mostCompares: figure("mostCompares"),
          fewestSwaps: figure("fewestSwaps"), mostSwaps: figure("mostSwaps"),
        },
      };
    }
    // { data, seed } when it played (the seed generate() drew with), and
    // { problem, message } when not: problem 1 is the values or the size, 2
    // the seed.
    function outcome(status, order) {
      return status === 0
        ? { data: played(order === undefined ? orders[0] : order), seed: m.figure(figures.seed) }
        : { problem: status, message: message() };
    }

    // Each sort takes the order last, by name ("largest-first",
    // "smallest-first", as in `orders`); left out, largest first.
    return {
      shapes: shapes,
      orders: orders,
      mostValues: m.most_values(),
      // The values read from `text` as the program reads them.
      sortValues(text, order) {
        setText(texts.values, text);
        return outcome(m.sort_values(orderCode(order)), order);
      },
      // The values --size, --shape and --seed give; shape by number, as in `shapes`.
      generate(size, shape, seed, order) {
        setText(texts.size, size);
        setText(texts.seed, seed);
        return outcome(m.generate(shape, orderCode(order)), order);
      },
      // From the values played last, relative to the order: 0 in order, 1
      // reversed, 2 all equal, 3 shuffled by `seed`.
      arrange(kind, seed, order) {
        return outcome(m.arrange(kind, seed >>> 0, orderCode(order)), order);
      },
    };
  }

  scope.sortModule = {
    // The module from its bytes in base64, instantiated: a promise of its functions.
    start(base64) {
      return WebAssembly.instantiate(bytesOfBase64(base64), {}).then((made) => wrap(made.instance));
    },
  };
})(typeof window === "undefined" ? globalThis : window);
