#!/usr/bin/env python3
"""The document's scale and the commands of the main window (bench_scale.cpp) against the
code of an earlier commit (--before, 7edb522 by default: before the curve of a new scale
was taken from the rewrite), at 20,971,520 and 100,000,000 samples: File > Open of a .bin and
(20,971,520 only: text files hold no more) of a .csv, Y auto-scale and a fixed range
wider than the full scale from Display Properties, each timed from the command to the
repainted plot, Y auto-scale repeated at once, the reload of the curve alone, Y
auto-scale again after the fixed range and the fixed range once more after it, Undo and
Redo of that fixed range; Save As
.bin and (20,971,520 only) .csv, synced as the save syncs; Copy of the whole waveform
and of a stretch of 1,000,000 samples, Cut of the stretch and Paste of it at the end;
Waveform Math opened, 1 V entered as its source and OK ("math" the three together);
Zoom X dragged over the middle tenth, a fixed range with the plot zoomed so, and its Undo
and Redo; then the scan of the extremes alone beside a warm `cat` of the sample file to
/dev/null; last, with the whole waveform shown and its full scale widened past 12 V,
Waveform Properties' OK with a frequency in the band whose bound takes that scale
("frequency": no sample read), with one past the model's edge where the bound narrows
under it ("frequency_rescale": the samples rewritten to their volts), and Undo of that.
Code from before the bound on a frequency rescales nothing: the build before runs those
steps unchecked (BENCH_SCALE_FREQUENCY_UNCHECKED), and "frequency_rescale" is shown
beside the new code's own "fixed_range" (a rewrite of the same samples) too. The code
before is built from an export of the commit (in build/bench_before/<commit>, kept for
the next run) with bench_scale.cpp as it is here. Every round runs both builds once per
size, each in a process of its own, the order reversed every other round; the files are written once
and shared. Reported: the medians, the per-round ratios' median new/before (aim: within
1.1x, apart from the reload the new code adds to Y auto-scale and a fixed range), each
round's ratio beside its load average, and per build the scan's time over cat's.
Beside each step stand the medians of the pages the process touched for the first time
in it (a step whose memory an earlier step of the same process touched already pays no
fault for it) and of the megabytes it read by read calls, page cache hits included. --no-auto-scale leaves the Y auto-scale steps out, so that what the code
under test allocates there does not decide what the later commands find.

usage: bench/compare_scale.py [--rounds N] [--before COMMIT] [--sizes 20971520,100000000] [--no-auto-scale]"""
import argparse
import tempfile

import bench_common
from bench_common import alternate, build, exact, load_text, median, run_once

STEPS = ["open_csv", "open_bin", "auto_scale", "auto_scale_repeat", "fixed_range", "reload", "auto_scale_refit",
         "fixed_range_again", "undo_range", "redo_range", "save_as_bin", "save_as_csv", "copy", "copy_stretch", "cut",
         "paste", "math_open", "math_value", "math_ok", "math", "zoom_x", "fixed_range_zoomed", "undo_zoomed",
         "redo_zoomed", "scan", "cat", "frequency", "frequency_rescale", "undo_frequency"]
# Counters kept beside a step's time, by suffix.
BESIDE = ("_faults", "_read_mb")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--before", default="7edb522")
    parser.add_argument("--sizes", default="20971520,100000000")
    parser.add_argument("--no-auto-scale", action="store_true",
                        help="leave the three Y auto-scale steps out, so that the commands meet the heap as the open "
                             "left it")
    args = parser.parse_args()
    build("bench_scale")
    new_build = bench_common.BUILD
    builds = {"new": new_build,
              "before": bench_common.build_before(args.before, "bench_scale", libs="ondrix_ui_module ondrix_instrument_sim",
                                                  headers=("bench_window.h",))}
    with tempfile.TemporaryDirectory(dir=new_build) as work:
        def one(which, name):
            def run():
                bench_common.BUILD = builds[which]
                try:
                    env = {"BENCH_SCALE_FREQUENCY_UNCHECKED": "1"} if which == "before" else None
                    counters = run_once("bench_scale", exact(name), work, env=env)[1][name]
                finally:
                    bench_common.BUILD = new_build
                return {"%s %s" % (which, k): counters[k] for k in counters
                        if k in STEPS or any(k.endswith(b) and k[:-len(b)] in STEPS for b in BESIDE)}
            return run

        for n in [int(s) for s in args.sizes.split(",")]:
            name = "BM_scale/points:%d/auto:%d" % (n, 0 if args.no_auto_scale else 1)
            # The files are written by the first run, outside the rounds.
            one("new", name)()
            times, loads = alternate([("new", one("new", name)), ("before", one("before", name))], args.rounds)
            print("%d samples%s: %d rounds alternated, each build in a process of its own (%s)"
                  % (n, ", no Y auto-scale" if args.no_auto_scale else "", args.rounds, load_text(loads)))
            for step in STEPS:
                if "new " + step not in times:
                    continue
                new, old = times["new " + step], times["before " + step]
                ratios = [a / b for a, b in zip(new, old)]
                faults = ""
                if "new %s_faults" % step in times:
                    faults = "  pages first touched new %d before %d" % (median(times["new %s_faults" % step]),
                                                                        median(times["before %s_faults" % step]))
                if "new %s_read_mb" % step in times:
                    faults += "  MB read new %.1f before %.1f" % (median(times["new %s_read_mb" % step]),
                                                                  median(times["before %s_read_mb" % step]))
                print("  %-17s new %9.1f ms  before %9.1f ms  new/before %.3f%s"
                      % (step, median(new), median(old), median(ratios), faults))
                print("    per round: " + ", ".join("%.3f (load %.1f)" % (r, l) for r, l in zip(ratios, loads)))
            rescale, rewrite = times["new frequency_rescale"], times["new fixed_range"]
            print("  new frequency_rescale %.1f ms beside its fixed_range %.1f ms: %.3f (median of the rounds' ratios)"
                  % (median(rescale), median(rewrite), median([a / b for a, b in zip(rescale, rewrite)])))
            for which in ("new", "before"):
                scan, cat = times[which + " scan"], times[which + " cat"]
                print("  %-6s scan/cat %.2f (median of the rounds' ratios; scan %.1f ms, cat %.1f ms)"
                      % (which, median([a / b for a, b in zip(scan, cat)]), median(scan), median(cat)))


if __name__ == "__main__":
    main()
