#!/usr/bin/python3
"""The page's WebAssembly module, run by Node.js through the page's own glue
(sort_module.js), against insertion-sort-explore itself: for a table of
inputs, in both orders, the data the module hands the page must be the data
the program writes into the page it makes with --html, its arrangements the
program's --versus, and a bad input must get the program's own message.

    /usr/bin/python3 module_test.py --explore PATH --module sort_module.wasm \\
        --glue sort_module.js [--node PATH]
"""

import argparse
import itertools
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import unittest

settings = None  # the command line, read in main()

# Reads requests as JSON on standard input, answers them as JSON.
NODE_RUNNER = r"""
const fs = require("fs");
const vm = require("vm");
const [glue, wasm, pageText] = process.argv.slice(1);
vm.runInThisContext(fs.readFileSync(glue, "utf8"), { filename: glue });
const requests = JSON.parse(fs.readFileSync(0, "utf8"));
const bytes = fs.readFileSync(wasm);
// The module's exports as they are, without the glue, in an instance of
// their own: the values `r.values` sorted, then export `r.name` called.
function raw(exports, r) {
  const memory = globalThis.sortModule.memoryOf(exports);
  memory.put(exports.text_buffer, memory.numbers(exports.text_name)("values"), r.values);
  exports.sort_values(0);
  const status = exports[r.name](...r.args);
  const message = memory.text(exports.message_text(), exports.message_length());
  const count = exports.count();
  return { status, message, values: Array.from(new Int32Array(exports.memory.buffer, exports.values(), count)) };
}
// The module as the page carries it, unpacked as the page does.
const text = fs.readFileSync(pageText, "utf8");
Promise.all([globalThis.sortModule.start(text), WebAssembly.instantiate(bytes, {}),
             globalThis.sortModule.moduleBytes(text)])
  .then(([module, made, unpacked]) => {
    made.instance.exports._initialize();
    const answers = requests.map((r) => {
      switch (r.kind) {
        case "values": return module.sortValues(r.text, r.order);
        case "generate": return module.generate(r.size, r.shape, r.seed, r.order);
        case "arrange":
          if (r.values !== undefined) {
            module.sortValues(r.values);
          }
          return module.arrange(r.arrangement, r.seed, r.order);
        case "beside": return module.beside(r.besideKind, r.text, r.seed);
        case "label": return module.label(r.besideKind, r.order);
        default: return raw(made.instance.exports, r);
      }
    });
    const exports = made.instance.exports;
    const arrangements = globalThis.sortModule.memoryOf(exports).names(exports.arrangement_name);
    process.stdout.write(JSON.stringify(
      { shapes: module.shapes, orders: module.orders, kinds: module.kinds, arrangements, answers,
        unpacked: Buffer.from(unpacked).equals(bytes) }));
  });
"""

DATA = re.compile(r'<script type="application/json" id="sort-data">(.*?)</script>', re.S)


MODULE_TEXT = re.compile(r'<script type="application/wasm" id="sort-module">(.*?)</script>', re.S)


def ask_module(requests):
    """The module's answers to `requests`, the module started from its text
    in a page the program wrote; "unpacked" tells whether that text unpacks
    to the module's own bytes."""
    with tempfile.TemporaryDirectory() as folder:
        text = os.path.join(folder, "module.txt")
        with open(text, "w", encoding="utf-8") as out:
            out.write(MODULE_TEXT.search(program(["--html", "-", "1"]).stdout).group(1))
        out = subprocess.run(
            [settings.node, "-e", NODE_RUNNER, settings.glue, settings.module, text],
            input=json.dumps(requests), capture_output=True, text=True, check=True)
    return json.loads(out.stdout)


def program(args):
    return subprocess.run([settings.explore] + args, capture_output=True, text=True)


def program_data(args):
    run = program(["--html", "-"] + args)
    assert run.returncode == 0, run.stderr
    return json.loads(DATA.search(run.stdout).group(1))


class ModuleTest(unittest.TestCase):
    def test_the_module_plays_what_the_program_writes(self):
        draw = random.Random(20261221)
        typed = {
            "the ends of int": "-2147483648 2147483647 0 -1 2147483647 -2147483648",
            "equal values": "4, 4, 4, 4, 4",
            "one value": "5",
            "a listing line": "7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8, ",
            "1000 ascending": " ".join(str(v) for v in range(1, 1001)),
            "1000 drawn": ",".join(str(draw.randint(-2**31, 2**31 - 1)) for _ in range(1000)),
        }
        requests = [{"kind": "values", "text": text} for text in typed.values()]
        shapes = ["random", "descending", "ascending", "equal", "few"]
        requests += [{"kind": "generate", "size": "37", "shape": shape, "seed": "7"}
                     for shape in shapes]
        found = ask_module(requests)
        self.assertEqual(shapes, [s["name"] for s in found["shapes"]])
        answers = iter(found["answers"])
        for name, text in typed.items():
            with self.subTest(input=name):
                self.assertEqual(program_data(["--"] + text.replace(",", " ").split()),
                                 next(answers)["data"])
        for shape in shapes:
            with self.subTest(shape=shape):
                answer = next(answers)
                self.assertEqual(program_data(["--size", "37", "--shape", shape, "--seed", "7"]),
                                 answer["data"])
                self.assertEqual(7 if shape in ("random", "few") else 0, answer["seed"])

    def test_the_pages_text_of_the_module_unpacks_to_it(self):
        self.assertTrue(ask_module([])["unpacked"])

    def test_smallest_first_plays_what_the_program_writes(self):
        typed = ["7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8", "4 4 4", "5",
                 "2147483647 -2147483648 0 -2147483648",
                 " ".join(str(v) for v in range(1000, 0, -1))]
        requests = [{"kind": "values", "text": t, "order": "smallest-first"} for t in typed]
        requests.append({"kind": "generate", "size": "40", "shape": "few", "seed": "3",
                         "order": "smallest-first"})
        found = ask_module(requests)
        self.assertEqual(["largest-first", "smallest-first"], found["orders"])
        answers = iter(found["answers"])
        for text in typed:
            with self.subTest(text=text[:40]):
                self.assertEqual(
                    program_data(["--order", "smallest-first", "--"] + text.replace(",", " ").split()),
                    next(answers)["data"])
        self.assertEqual(program_data(["--order", "smallest-first", "--size", "40", "--shape", "few",
                                       "--seed", "3"]), next(answers)["data"])

    def test_arrangements_are_the_programs_versus(self):
        values = "5 3 9 1 7 3 12 -4 0 8"
        kinds = ("in-order", "reversed", "equal", "shuffled")
        cases = [(first, then, kind, seed)
                 for first in ("largest-first", "smallest-first")
                 for then in ("largest-first", "smallest-first")
                 for kind in kinds for seed in ((5489, 7) if kind == "shuffled" else (0,))]
        requests = []
        for first, then, kind, seed in cases:
            requests.append({"kind": "values", "text": values, "order": first})
            requests.append({"kind": "arrange", "arrangement": kind, "seed": seed, "order": then})
        answers = ask_module(requests)["answers"][1::2]
        for (first, then, kind, seed), answer in zip(cases, answers):
            with self.subTest(first=first, then=then, kind=kind, seed=seed):
                # An arrangement is relative to the order it is sorted into.
                seeded = ["--seed", str(seed)] if kind == "shuffled" else []
                data = program_data(["--order", then, "--versus", kind] + seeded +
                                    ["--"] + values.split())
                self.assertEqual(data["versus"]["run"], answer["data"])

    def test_the_run_beside_is_the_programs_versus(self):
        """Each kind beside the values, in both orders, named by the panel's
        choice and as the address gives it: the second run, its names and
        the sentence as the program writes them into its page; and, played
        after it, an arrangement is of the first run's values still."""
        values = "5 3 9 1 7 3 12 -4 0 8"
        kinds = ["in-order", "reversed", "shuffled", "equal", "other-order", "values"]
        cases = [(order, kind, named, seed) for order in ("largest-first", "smallest-first")
                 for kind in kinds for named in (True, False)
                 for seed in ((5489, 7) if kind == "shuffled" else (0,))]
        requests = []
        for order, kind, named, seed in cases:
            text = "4,8,1,8" if kind == "values" else ("" if named else kind)
            requests.append({"kind": "values", "text": values, "order": order})
            requests.append({"kind": "beside", "besideKind": kind if named else None,
                             "text": text, "seed": str(seed)})
            requests.append({"kind": "arrange", "arrangement": "in-order", "seed": 0,
                             "order": order})
            requests.append({"kind": "label", "besideKind": kind, "order": order})
        found = ask_module(requests)
        self.assertEqual(kinds, found["kinds"])
        answers = found["answers"]
        for k, (order, kind, named, seed) in enumerate(cases):
            with self.subTest(order=order, kind=kind, named=named, seed=seed):
                argument = "4,8,1,8" if kind == "values" else kind
                seeded = ["--seed", str(seed)] if kind == "shuffled" else []
                data = program_data(["--order", order, "--versus", argument] + seeded +
                                    ["--"] + values.split())
                self.assertEqual({"versus": data["versus"]}, answers[4 * k + 1])
                self.assertEqual(program_data(["--order", order, "--versus", "in-order", "--"] +
                                              values.split())["versus"]["run"],
                                 answers[4 * k + 2]["data"])
                # The panel's choice is named as the table names its run.
                self.assertEqual(data["versus"]["labels"][1], answers[4 * k + 3])

    def test_a_bad_run_beside_gets_the_programs_message(self):
        """What --versus refuses, with the page's name for the field; the
        values beside read as the values are, in the same words."""
        hint = ("the kinds are in-order, reversed, shuffled, equal, other-order, or give "
                "values such as 4,8,1")
        over = " ".join(["1"] * 1001)
        cases = [
            (None, "revrsed", "'revrsed' (Beside it) is not a kind; " + hint),
            (None, "In-order", "'In-order' (Beside it) is not a kind; " + hint),
            (None, "4,x,1", "'x' (value 2) is not an integer"),
            ("values", "foo", "'foo' (value 1) is not an integer"),
            ("values", "4 99999999999", "'99999999999' (value 2) is outside int "
             "(-2147483648 to 2147483647)"),
            (None, ", ", "no values to sort: type some, separated by spaces or commas"),
            ("values", "", "no values to sort: type some, separated by spaces or commas"),
            ("values", over, "'1' (value 1001) is one too many: the page plays at most 1000 values"),
            # A lone number is the kind left out, as --versus takes it; typed
            # as the values beside, it is one value.
            (None, "5", "'5' (Beside it) is a number, not a kind: write '5,' for the one value 5"),
            (None, "-07", "'-07' (Beside it) is a number, not a kind: write '-7,' for the one value -7"),
        ]
        requests = []
        for kind, text, _ in cases:
            requests.append({"kind": "values", "text": "5 3 9", "order": "smallest-first"})
            requests.append({"kind": "beside", "besideKind": kind, "text": text, "seed": "1"})
            # The values played before are played still.
            requests.append({"kind": "arrange", "arrangement": "in-order", "seed": 0,
                             "order": "smallest-first"})
        answers = ask_module(requests)["answers"]
        for k, (kind, text, message) in enumerate(cases):
            with self.subTest(kind=kind, text=text[:20]):
                self.assertEqual({"problem": "beside", "message": message}, answers[3 * k + 1])
                self.assertEqual([3, 5, 9], answers[3 * k + 2]["data"]["values"])
        # A shuffle's seed, judged as --seed is, with the panel's name for it.
        seeds = [("x", "'x' (Seed) is not an integer"),
                 ("4294967296", "'4294967296' (Seed) is outside 0 to 4294967295")]
        answers = ask_module([request for seed, _ in seeds for request in (
            {"kind": "values", "text": "5 3 9"},
            {"kind": "beside", "besideKind": "shuffled", "text": "", "seed": seed})])["answers"]
        for (seed, message), answer in zip(seeds, answers[1::2]):
            with self.subTest(seed=seed):
                self.assertEqual({"problem": "seed", "message": message}, answer)
                run = program(["--versus", "shuffled", "--seed", seed, "5", "3", "9"])
                self.assertEqual("insertion-sort-explore: " + message.replace("(Seed)", "(--seed)"),
                                 run.stderr.splitlines()[0])
        # The program's own words, but for the field's name.
        for _, text, message in cases[:2]:
            run = program(["--versus", text, "5", "3", "9"])
            self.assertEqual("insertion-sort-explore: " + message.replace("(Beside it)", "(--versus)"),
                             run.stderr.splitlines()[0])
        for _, text, message in cases[2:5]:
            run = program(["--"] + text.split(","))
            self.assertEqual("insertion-sort-explore: " + message, run.stderr.splitlines()[0])

    def test_bad_input_gets_the_programs_message(self):
        texts = ["5 3 x3 7", "1 2 2147483648", "-2147483649", "1 \x1b[31m", "7;8",
                 "x" * 100, "4 \u202e5", "4 5\u200b", "\ufeff5 x", "1 \u00ad2"]
        found = ask_module([{"kind": "values", "text": t} for t in texts])["answers"]
        for text, answer in zip(texts, found):
            with self.subTest(text=text):
                run = program(["--"] + text.split())
                self.assertEqual(2, run.returncode)
                self.assertEqual(run.stderr.splitlines()[0], "insertion-sort-explore: " +
                                 answer["message"])
                self.assertEqual("values", answer["problem"])
        # What only the page refuses, in its own words.
        over = " ".join(["1"] * 1001)
        shapes = "the shapes are random, descending, ascending, equal, few"
        page_only = [
            ({"kind": "values", "text": over},
             "values", "'1' (value 1001) is one too many: the page plays at most 1000 values"),
            ({"kind": "values", "text": " , "},
             "values", "no values to sort: type some, separated by spaces or commas"),
            ({"kind": "generate", "size": "1001", "shape": "random", "seed": "1"},
             "size", "'1001' (Size) is outside 1 to 1000, the most values the page plays"),
            ({"kind": "generate", "size": "0", "shape": "random", "seed": "1"},
             "size", "'0' (Size) is outside 1 to 1000, the most values the page plays"),
            # Longer than the program's arguments may be: cut to 32 characters.
            ({"kind": "generate", "size": "5", "shape": "A" * 200000, "seed": None},
             "shape", "'" + "A" * 32 + "...' (Shape) is not a shape; " + shapes),
            ({"kind": "generate", "size": "5", "shape": "all", "seed": None},
             "shape", "'all' (Shape) is not a shape; " + shapes),
        ]
        found = ask_module([request for request, _, _ in page_only])["answers"]
        for (request, problem, message), answer in zip(page_only, found):
            with self.subTest(message=message[:60]):
                self.assertEqual({"problem": problem, "message": message}, answer)

    def test_size_shape_and_seed_are_judged_as_the_program_judges_them(self):
        """Each request against --size, --shape and --seed with the same texts
        (no --seed for a seed of None): the program's values where it takes
        them, its message where not, naming the field for the option and the
        first of them wrong, in the program's order. A seed given is judged
        even for a shape that draws nothing."""
        requests = [
            ("5", "descending", "garbage"), ("5", "equal", "-1"),
            ("5", "ascending", "4294967296"), ("5", "descending", ""),
            ("5", "random", "garbage"), ("5", "few", "4294967295"), ("9", "descending", "7"),
            ("9", "descending", None), ("9", "equal", None), ("6", "random", "+12"),
            ("x", "bad", "garbage"), ("5", "bad", "garbage"), ("5", "bad", "1"),
            ("5", "A" * 100000, "1"), ("5", "\u202e\x1b[31mrandom", "1"),
            ("\u202e5", "random", "1"), ("5", "random", "\x1b]0;seed\x07"),
        ]
        found = ask_module([{"kind": "generate", "size": size, "shape": shape, "seed": seed}
                            for size, shape, seed in requests])["answers"]
        fields = {"--size": ("size", "Size"), "--shape": ("shape", "Shape"),
                  "--seed": ("seed", "Seed")}
        for (size, shape, seed), answer in zip(requests, found):
            with self.subTest(size=size[:10], shape=shape[:10], seed=seed):
                args = ["--size", size, "--shape", shape] + ([] if seed is None else ["--seed", seed])
                run = program(["--no-trace", "--html", "-"] + args)
                if run.returncode == 0:
                    self.assertEqual(json.loads(DATA.search(run.stdout).group(1)), answer["data"])
                    continue
                self.assertEqual(2, run.returncode, run.stderr)
                line = run.stderr.splitlines()[0].removeprefix("insertion-sort-explore: ")
                option = re.search(r"\((--[a-z]+)\)", line).group(1)
                problem, field = fields[option]
                self.assertEqual({"problem": problem,
                                  "message": line.replace(f"({option})", f"({field})")}, answer)
        # Without a seed the page draws with seed 0, as its links that name none always did.
        unseeded = ask_module([{"kind": "generate", "size": "20", "shape": "few", "seed": None}])
        self.assertEqual(program_data(["--size", "20", "--shape", "few", "--seed", "0"]),
                         unseeded["answers"][0]["data"])

    def test_a_shuffle_can_give_every_order(self):
        # Over seeds, every order of distinct values comes out: a shuffle
        # that leaves out a swap cannot give some of them.
        for values in ([1, 2, 3], [4, 3, 2, 1]):
            with self.subTest(values=values):
                seeds = range(100 * len(list(itertools.permutations(values))))
                found = ask_module([{"kind": "arrange", "values": " ".join(map(str, values)),
                                     "arrangement": "shuffled", "seed": seed}
                                    for seed in seeds])["answers"]
                orders = {tuple(answer["data"]["values"]) for answer in found}
                self.assertEqual(set(itertools.permutations(values)), orders)

    def test_the_exports_refuse_what_names_nothing(self):
        found = ask_module([])
        self.assertEqual(["in-order", "reversed", "equal", "shuffled"], found["arrangements"])
        past = len(found["arrangements"])
        answers = ask_module([{"kind": "raw", "values": "3 1 2", "name": "arrange", "args": [k, 1, 0]}
                              for k in (-1, past, 99)]
                             + [{"kind": "raw", "values": "3 1 2", "name": "text_buffer",
                                 "args": [k, 4]} for k in (-1, 99)])["answers"]
        for k, answer in zip((-1, past, 99), answers):
            with self.subTest(arrangement=k):
                # Refused, with the values played before left as they were.
                self.assertEqual({"status": 1, "values": [3, 1, 2],
                                  "message": f"arrangement {k} is not one of 0 to {past - 1}"},
                                 answer)
        for k, answer in zip((-1, 99), answers[3:]):
            with self.subTest(text=k):
                self.assertEqual(0, answer["status"])  # no room: a null pointer


def main():
    global settings
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--explore", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--glue", required=True)
    parser.add_argument("--node", default="node")
    settings, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
