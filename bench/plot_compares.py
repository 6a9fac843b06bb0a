#!/usr/bin/env python3
"""Draws the counted sort's compares against n, per input shape, from the
JSON output of sort-benchmark, with n, n^2/4 and n^2/2 beside them on
log-log axes, as an SVG picture.

    build/bench/sort-benchmark --benchmark_filter='^counted/' \
        --benchmark_out=build/bench.json --benchmark_out_format=json
    python3 bench/plot_compares.py build/bench.json build/compares.svg

Needs gnuplot (Debian: apt-get install --no-install-recommends gnuplot-nox).
"""
import json
import shutil
import subprocess
import sys

SHAPES = ["random", "descending", "ascending", "equal", "few"]


def compares_by_shape(report):
    # Keyed by n: with --benchmark_repetitions every size appears once per
    # repetition, always with the same exact count.
    series = {shape: {} for shape in SHAPES}
    for run in report["benchmarks"]:
        parts = run["name"].split("/")
        if run.get("run_type") != "iteration" or parts[0] != "counted" or "compares" not in run:
            continue
        series[parts[1]][int(parts[2])] = run["compares"]
    return {shape: sorted(points.items()) for shape, points in series.items() if points}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    if shutil.which("gnuplot") is None:
        sys.exit("plot_compares: gnuplot is missing; install it with: "
                 "apt-get install --no-install-recommends gnuplot-nox")
    with open(sys.argv[1], encoding="utf-8") as source:
        series = compares_by_shape(json.load(source))
    if not series:
        sys.exit("plot_compares: no counted runs with compares in " + sys.argv[1])

    sizes = sorted({n for points in series.values() for n, _ in points})
    references = {
        "n^2/2": [(n, n * n / 2) for n in sizes],
        "n^2/4": [(n, n * n / 4) for n in sizes],
        "n": [(n, n) for n in sizes],
    }
    script = [
        "set terminal svg size 800,560 dynamic noenhanced font 'sans,12' background '#ffffff'",
        "set output '" + sys.argv[2] + "'",
        "set title 'Insertion sort into non-increasing order: compares per sort'",
        "set xlabel 'n (values sorted)'",
        "set ylabel 'compares'",
        "set logscale xy 2",
        "set format y '%.0f'",
        "set xrange [%d:%d]" % (sizes[0], sizes[-1]),
        "set key top left box opaque",
        "set grid",
    ]
    plots = []
    data = []
    for index, (name, points) in enumerate(references.items()):
        plots.append("'-' using 1:2 title '%s' with lines dashtype %d linewidth 1.5 "
                     "linecolor rgb '#999999'" % (name, index + 2))
        data.extend("%d %r" % point for point in points)
        data.append("e")
    for index, (shape, points) in enumerate(series.items()):
        plots.append("'-' using 1:2 title '%s' with linespoints linewidth 2 pointtype %d "
                     "pointsize 1.2" % (shape, index + 4))
        data.extend("%d %r" % point for point in points)
        data.append("e")
    script.append("plot " + ", ".join(plots))
    subprocess.run(["gnuplot"], input="\n".join(script + data) + "\n", text=True, check=True)


if __name__ == "__main__":
    main()
