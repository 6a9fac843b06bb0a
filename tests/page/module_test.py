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
import json
import random
import re
import subprocess
import sys
import unittest

settings = None  # the command line, read in main()

# Reads requests as JSON on standard input, answers them as JSON.
NODE_RUNNER = r"""
const fs = require("fs");
const vm = require("vm");
const [glue, wasm] = process.argv.slice(1);
vm.runInThisContext(fs.readFileSync(glue, "utf8"), { filename: glue });
const requests = JSON.parse(fs.readFileSync(0, "utf8"));
globalThis.sortModule.start(fs.readFileSync(wasm).toString("base64")).then((module) => {
  const answers = requests.map((r) =>
    r.kind === "values" ? module.sortValues(r.text, r.order)
      : r.kind === "arrange" ? module.arrange(r.arrangement, r.seed, r.order)
        : module.generate(r.size, r.shape, r.seed, r.order));
  process.stdout.write(JSON.stringify(
    { shapes: module.shapes, orders: module.orders, answers: answers }));
});
"""

DATA = re.compile(r'<script type="application/json" id="sort-data">(.*?)</script>', re.S)


def ask_module(requests):
    out = subprocess.run([settings.node, "-e", NODE_RUNNER, settings.glue, settings.module],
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
        requests += [{"kind": "generate", "size": "37", "shape": k, "seed": "7"}
                     for k in range(len(shapes))]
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

    def test_smallest_first_plays_what_the_program_writes(self):
        typed = ["7, 3, 12, 3, 9, 1, 7, 10, 5, 12, 2, 8", "4 4 4", "5",
                 "2147483647 -2147483648 0 -2147483648",
                 " ".join(str(v) for v in range(1000, 0, -1))]
        requests = [{"kind": "values", "text": t, "order": "smallest-first"} for t in typed]
        requests.append({"kind": "generate", "size": "40", "shape": 4, "seed": "3",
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
        kinds = {0: "in-order", 1: "reversed", 2: "equal", 3: "shuffled"}
        cases = [(first, then, kind, seed)
                 for first in ("largest-first", "smallest-first")
                 for then in ("largest-first", "smallest-first")
                 for kind in kinds for seed in ((5489, 7) if kind == 3 else (0,))]
        requests = []
        for first, then, kind, seed in cases:
            requests.append({"kind": "values", "text": values, "order": first})
            requests.append({"kind": "arrange", "arrangement": kind, "seed": seed, "order": then})
        answers = ask_module(requests)["answers"][1::2]
        for (first, then, kind, seed), answer in zip(cases, answers):
            with self.subTest(first=first, then=then, kind=kinds[kind], seed=seed):
                # An arrangement is relative to the order it is sorted into.
                seeded = ["--seed", str(seed)] if kind == 3 else []
                data = program_data(["--order", then, "--versus", kinds[kind]] + seeded +
                                    ["--"] + values.split())
                self.assertEqual(data["versus"]["run"], answer["data"])

    def test_bad_input_gets_the_programs_message(self):
        texts = ["5 3 x3 7", "1 2 2147483648", "-2147483649", "1 \x1b[31m", "7;8",
                 "x" * 100]
        found = ask_module([{"kind": "values", "text": t} for t in texts])["answers"]
        for text, answer in zip(texts, found):
            with self.subTest(text=text):
                run = program(["--"] + text.split())
                self.assertEqual(2, run.returncode)
                self.assertEqual(run.stderr.splitlines()[0], "insertion-sort-explore: " +
                                 answer["message"])
                self.assertEqual(1, answer["problem"])
        # What only the page refuses, in its own words.
        over = " ".join(["1"] * 1001)
        page_only = [
            ({"kind": "values", "text": over},
             1, "'1' (value 1001) is one too many: the page plays at most 1000 values"),
            ({"kind": "values", "text": " , "},
             1, "no values to sort: type some, separated by spaces or commas"),
            ({"kind": "generate", "size": "ten", "shape": 0, "seed": "1"},
             1, "'ten' (Size) is not an integer"),
            ({"kind": "generate", "size": "1001", "shape": 0, "seed": "1"},
             1, "'1001' (Size) is outside 1 to 1000, the most values the page plays"),
            ({"kind": "generate", "size": "0", "shape": 0, "seed": "1"},
             1, "'0' (Size) is outside 1 to 1000, the most values the page plays"),
            ({"kind": "generate", "size": "5", "shape": 4, "seed": "-1"},
             2, "'-1' (Seed) is outside 0 to 4294967295"),
        ]
        found = ask_module([request for request, _, _ in page_only])["answers"]
        for (request, problem, message), answer in zip(page_only, found):
            with self.subTest(message=message):
                self.assertEqual({"problem": problem, "message": message}, answer)
        # A shape without a seed takes none, whatever the field holds.
        unseeded = ask_module([{"kind": "generate", "size": "5", "shape": 2, "seed": "x"}])
        self.assertEqual([1, 2, 3, 4, 5], unseeded["answers"][0]["data"]["values"])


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
