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

usage: bench/compare_paste.py [--rounds N]"""
import argparse
import os
import subprocess
import tempfile

import bench_common
from bench_common import ROOT, alternate, build, exact, load_text, median, run_once

SIZES = [20971520, 100000000]
BEFORE = [("no rescale", "f0890d2"), ("float rescale", "4895a4a")]
AIM = 3.0


def build_before(commit):
    """bench_paste built at `commit`; the path of its build directory."""
    tree = os.path.join(ROOT, "build", "bench_before", commit)
    if not os.path.isdir(tree):
        os.makedirs(tree)
        archive = subprocess.run(["git", "-C", ROOT, "archive", commit], check=True, capture_output=True).stdout
        subprocess.run(["tar", "-x", "-C", tree], input=archive, check=True)
        with open(os.path.join(tree, "bench", "CMakeLists.txt"), "a") as f:
            f.write("\nondrix_add_bench(bench_paste SOURCES bench_paste.cpp LIBS ondrix_ui_module)\n")
    with open(os.path.join(ROOT, "bench", "bench_paste.cpp")) as src:
        text = src.read()
    target = os.path.join(tree, "bench", "bench_paste.cpp")
    if not os.path.exists(target) or open(target).read() != text:
        with open(target, "w") as f:
            f.write(text)
    out = os.path.join(tree, "build", "release")
    subprocess.run(["cmake", "-S", tree, "-B", out, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DONDRIX_TESTS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", out, "--target", "bench_paste"], check=True, stdout=subprocess.DEVNULL)
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    build("bench_paste")
    builds = [("new", bench_common.BUILD)] + [(label, build_before(commit)) for label, commit in BEFORE]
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
                for widen in (1, 0):
                    steps.append(("%s %s" % (label, "widening" if widen else "plain"),
                                  one(build_dir, "BM_paste/points:%d/widen:%d" % (n, widen))))
            times, loads = alternate(steps, args.rounds)
            floor = times["floor"]
            per_round = lambda a, b: median([x / y for x, y in zip(times[a], times[b])])
            print("%d samples, a paste of 1,000,000 at the end: %d rounds alternated, medians (%s)"
                  % (n, args.rounds, load_text(loads)))
            print("  floor: copy_file_range of the document's file %8.2f ms" % median(floor))
            for key in [s[0] for s in steps[1:]]:
                print("  %-22s %8.2f ms  %6.2f x floor" % (key, median(times[key]), per_round(key, "floor")))
            worst = max(t / f for t, f in zip(times["new widening"], floor))
            print("  new widening paste: %.2f x the paste that does not widen, %.3f x the no-rescale paste,"
                  " %.3f x the float-rescale widening paste; slowest round %.2f x floor, aim %.0fx %s"
                  % (per_round("new widening", "new plain"), per_round("new widening", "no rescale widening"),
                     per_round("new widening", "float rescale widening"), worst, AIM,
                     "met" if worst <= AIM else "missed"))


if __name__ == "__main__":
    main()
