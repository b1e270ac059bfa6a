#!/usr/bin/env python3
"""A paste of 1,000,000 samples at the end of a document of 20,971,520 and 100,000,000
samples (bench_paste.cpp), against the kernel's copy of the document's sample file to a
new file (the floor), and against the same paste in the code before:
- "no rescale": f0890d2, when a paste wrote the copied codes as they were, whatever
  their scale (the widening paste's input then pastes without widening);
- "float rescale": 4895a4a, the main branch before the pastes mapped codes in their
  pieces: a widening paste rescaled the document and the copy through float volts, one
  thread, into two temporary records, before writing the pieces.
Each is built from an export of its commit (in build/bench_before/<commit>, kept for the
next run) with bench_paste.cpp as it is here. Every round runs each benchmark once, each
in a process of its own, the order reversed every other round; a process times three
pastes (the document put back between them) and gives their median. Reported: the
medians over the rounds, the per-round ratios' medians, and the load average over the
rounds beside each size. Aim: a widening paste within 3x the floor at both sizes.
The copy is pasted at the document's scale ("plain"), at one beyond it ("widening") and at
one within it ("rescaling"). --before LABEL=COMMIT (repeatable) compares with other code.

usage: bench/compare_paste.py [--rounds N] [--before LABEL=COMMIT ...]"""
import argparse
import tempfile

import bench_common
from bench_common import alternate, build, exact, load_text, median, run_once

SIZES = [20971520, 100000000]
BEFORE = [("no rescale", "f0890d2"), ("float rescale", "4895a4a")]
# The copy at the document's scale, beyond it and within it (bench_paste's "widen").
KINDS = [("plain", 0), ("widening", 1), ("rescaling", 2)]
AIM = 3.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--before", action="append", metavar="LABEL=COMMIT",
                        help="the code to compare with, instead of the two above (repeatable)")
    args = parser.parse_args()
    before = [tuple(b.split("=", 1)) for b in args.before] if args.before else BEFORE
    build("bench_paste")
    builds = [("new", bench_common.BUILD)] + [(label, bench_common.build_before(commit, "bench_paste")) for label, commit in before]
    with tempfile.TemporaryDirectory(dir=bench_common.BUILD) as work:
        def one(build_dir, name):
            def run():
                bench_common.BUILD = build_dir
                try:
                    return run_once("bench_paste", exact(name), work)[1][name]["ms"]
                finally:
                    bench_common.BUILD = builds[0][1]
            return run

        for n in SIZES:
            steps = [("floor", one(builds[0][1], "BM_floor/points:%d" % n))]
            for label, build_dir in builds:
                for kind, widen in KINDS:
                    steps.append(("%s %s" % (label, kind), one(build_dir, "BM_paste/points:%d/widen:%d" % (n, widen))))
            times, loads = alternate(steps, args.rounds)
            floor = times["floor"]
            per_round = lambda a, b: median([x / y for x, y in zip(times[a], times[b])])
            print("%d samples, a paste of 1,000,000 at the end: %d rounds alternated, medians (%s)"
                  % (n, args.rounds, load_text(loads)))
            print("  floor: copy_file_range of the document's file %8.2f ms" % median(floor))
            for key in [s[0] for s in steps[1:]]:
                print("  %-26s %8.2f ms  %6.2f x floor" % (key, median(times[key]), per_round(key, "floor")))
            for label, _ in before:
                print("  new / %s: %s" % (label, ", ".join("%s %.3f" % (kind, per_round("new " + kind, "%s %s" % (label, kind)))
                                                          for kind, _ in KINDS)))
            worst = max(t / f for t, f in zip(times["new widening"], floor))
            print("  new widening paste: %.2f x the paste that does not widen; slowest round %.2f x floor, aim %.0fx %s"
                  % (per_round("new widening", "new plain"), worst, AIM, "met" if worst <= AIM else "missed"))


if __name__ == "__main__":
    main()
