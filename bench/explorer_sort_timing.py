#!/usr/bin/env python3
"""The explorer's plain sort against the library's, as whole processes.

    bench/explorer_sort_timing.py BUILD [ROUNDS] [--cpus LIST] [--explorer PATH] [--writers]

Times `insertion-sort-explore --no-trace` on 65535 random values (standard
input, output to a file) against build/bench/library-sort, the plainest
program a user writes with the library, on the same values: in each round
the explorer, then the library's program, each pinned with `taskset -c LIST`
(three cores, 12-14 unless told); the ratio of the round is the one to the
other. Prints both medians, the median ratio and the range of the rounds'
ratios, and the load average before and after.

With --writers, instead: what --trace, --steps and --html cost over the plain
run at 1000 random values, and --svg at 64 (their limits), each paired with a
plain run of the same values, and the bytes each writes. Output goes to files,
so that the writing is done, not thrown away.

--explorer PATH times another build of the explorer (one kept from before a
change, say) against the same library program.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

SEED = 20261220


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def values_of(explorer, size, shape="random"):
    """The values --size SIZE --shape SHAPE --seed SEED gives, one line, spaces between."""
    out = subprocess.run(
        [explorer, "--size", str(size), "--shape", shape, "--seed", str(SEED), "--no-trace"],
        check=True, capture_output=True, text=True).stdout.splitlines()
    listing = out[out.index("Our original list of numbers (unsorted):") + 1]
    values = [v for v in listing.replace(",", " ").split()]
    assert len(values) == size, (len(values), size)
    return " ".join(values) + "\n"


def timed(command, cpus, stdin_path, stdout_path):
    """Seconds the whole process takes, pinned to `cpus`."""
    with open(stdin_path, "rb") as given, open(stdout_path, "wb") as out:
        start = time.perf_counter()
        subprocess.run(["taskset", "-c", cpus] + command, stdin=given, stdout=out,
                       stderr=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start


def paired(a, b, rounds, cpus, stdin_path, work):
    """Medians of A and B and of A/B over `rounds` rounds of A then B."""
    ta, tb, ratios = [], [], []
    out = os.path.join(work, "out")
    for _ in range(rounds):
        x = timed(a, cpus, stdin_path, out)
        y = timed(b, cpus, stdin_path, out)
        ta.append(x)
        tb.append(y)
        ratios.append(x / y)
    return statistics.median(ta), statistics.median(tb), ratios


def plain(args, work):
    library = os.path.join(args.build, "bench", "library-sort")
    values = os.path.join(work, "values")
    with open(values, "w") as f:
        f.write(values_of(args.explorer, 65535))
    # The same counts from both, or the pair is not the same work.
    counts = subprocess.run([library], stdin=open(values), capture_output=True, text=True,
                            check=True).stdout.splitlines()[-1]
    shown = subprocess.run([args.explorer, "--no-trace"], stdin=open(values),
                           capture_output=True, text=True, check=True).stdout
    compares, swaps = (int(w.rstrip(",")) for w in counts.split()[1::2])
    for figure in (compares, swaps):
        if str(figure) not in shown:
            sys.exit("the explorer did not count %d as the library did: %s" % (figure, counts))
    before = load()
    te, tl, ratios = paired([args.explorer, "--no-trace"], [library], args.rounds, args.cpus,
                            values, work)
    print("65535 random values (seed %d), %s, pinned to %s, %d paired rounds" %
          (SEED, counts, args.cpus, args.rounds))
    print("  explorer --no-trace  %.3f s (median)" % te)
    print("  library-sort         %.3f s (median)" % tl)
    print("  explorer / library   %.2fx (median of the rounds; %.2fx to %.2fx)" %
          (statistics.median(ratios), min(ratios), max(ratios)))
    print("  before: %s; after: %s; %d cores" % (before, load(), os.cpu_count()))


def writers(args, work):
    before = load()
    print("what each output costs over the plain run of the same values, pinned to %s, "
          "%d paired rounds" % (args.cpus, args.rounds))
    for size, option in ((1000, ["--trace"]), (1000, ["--steps"]), (1000, ["--html"]),
                         (64, ["--svg"])):
        values = os.path.join(work, "values%d" % size)
        with open(values, "w") as f:
            f.write(values_of(args.explorer, size))
        command = [args.explorer] + option
        if option[0] in ("--html", "--svg"):
            command += [os.path.join(work, "file")]
        command += ["--no-trace"] if option[0] != "--trace" else []
        tw, tp, ratios = paired(command, [args.explorer, "--no-trace"], args.rounds, args.cpus,
                                values, work)
        # What it writes: its standard output and its file, less the plain run's output.
        out = os.path.join(work, "out")
        timed(command, args.cpus, values, out)
        written = os.path.getsize(out)
        if os.path.exists(os.path.join(work, "file")):
            written += os.path.getsize(os.path.join(work, "file"))
            os.remove(os.path.join(work, "file"))
        timed([args.explorer, "--no-trace"], args.cpus, values, out)
        written -= os.path.getsize(out)
        extra = (tw - tp) * 1e3
        print("  %-8s %4d values: %.2fx the plain run (%.2fx to %.2fx), %.2f ms over its %.2f ms, "
              "%d bytes more written" % (option[0], size, statistics.median(ratios), min(ratios),
                                         max(ratios), extra, tp * 1e3, written))
    print("  before: %s; after: %s; %d cores" % (before, load(), os.cpu_count()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder, e.g. build")
    parser.add_argument("rounds", nargs="?", type=int, default=11)
    parser.add_argument("--cpus", default="12-14")
    parser.add_argument("--explorer")
    parser.add_argument("--writers", action="store_true")
    args = parser.parse_args()
    if args.explorer is None:
        args.explorer = os.path.join(args.build, "explore", "insertion-sort-explore")
    with tempfile.TemporaryDirectory() as work:
        (writers if args.writers else plain)(args, work)


if __name__ == "__main__":
    main()
