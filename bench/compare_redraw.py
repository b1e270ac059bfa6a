#!/usr/bin/env python3
"""The redraw of an extracted view against the redraw before display points were strokes:
a replot of the plot already loaded, offscreen, canvas 1280 x 700, axes and grid shown,
for 20,971,520 and 100,000,000 samples of two waveforms (a full-scale sine of 1000
samples a period, whose points before were samples near zero, and the extraction
benchmark's ramp with spikes), at pen widths 1 and 2 (2 the default). In each run of
bench_redraw the rounds alternate the plot of the 3000 strokes, drawn column by column
("new"), and the plot of the 3000 single points of the extraction before ("before"),
stroked; the 3000 strokes stroked as one polyline ("stroker", how they were drawn before
the column drawing) are timed beside them. Runs repeat; the figures are the medians over
the runs, with the load average of each.

usage: bench/compare_redraw.py [--rounds N]"""
import argparse
import tempfile

from bench_common import BUILD, alternate, build, load_text, median, run_once

SIZES = [20971520, 100000000]
SHAPES = [("sine", 0), ("ramp", 1)]
WIDTHS = [2, 1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    build("bench_redraw")
    with tempfile.TemporaryDirectory(dir=BUILD) as work:
        def run():
            counters = run_once("bench_redraw", "BM_redraw", work)[1]
            got = {}
            for name, c in counters.items():
                fields = dict(part.split(":") for part in name.split("/")[1:] if ":" in part)
                n, shape = int(fields["samples"]), int(fields["ramp"])
                for w in WIDTHS:
                    for key in ("new_ms", "before_ms", "stroker_ms"):
                        got["%d %d w%d %s" % (n, shape, w, key)] = c["w%d_%s" % (w, key)]
                got["%d %d load" % (n, shape)] = c["load"]
            return got

        times, loads = alternate([("redraw", run)], args.rounds)
    m = {k: median(v) for k, v in times.items()}
    print("%d runs of bench_redraw, medians (%s)" % (args.rounds, load_text(loads)))
    for n in SIZES:
        for label, shape in SHAPES:
            for w in WIDTHS:
                k = "%d %d w%d " % (n, shape, w)
                print("%11d samples, %s, pen %d: new %6.2f ms = %5.2f x before (%6.2f ms); "
                      "the strokes through the stroker %7.2f ms = %6.2f x before (load %.1f)"
                      % (n, label, w, m[k + "new_ms"], m[k + "new_ms"] / m[k + "before_ms"], m[k + "before_ms"],
                         m[k + "stroker_ms"], m[k + "stroker_ms"] / m[k + "before_ms"],
                         m["%d %d load" % (n, shape)]))


if __name__ == "__main__":
    main()
