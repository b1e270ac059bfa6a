#!/usr/bin/env python3
"""Document edits as a user makes them, against the kernel's copy of the document's
sample file (copy_file_range to a new file, in-process: the floor).
- Sessions of 1,000,000, 20,971,520 and 100,000,000 samples in the main window with
  its style sheet, the document shown and painted on the offscreen platform: invert and
  mirror of the whole waveform, cut and paste of 1,000,000 samples (100,000 at 1M),
  undo and redo, each from the menu command to the repainted plot, the undo steps kept
  (BM_session). Aims: 3x the floor for invert and mirror at 100M, 2x for cut and
  paste at 20M and 100M, in every run: beside each edit's median stands its slowest.
- The floor's copy once more, the copies kept as a session keeps each edit's file (not
  a floor: it shows what taking fresh memory costs on the machine).
- 20,971,520 samples: recording an undo step against `cp --reflink=never` spawned
  directly and the floor; a horizontal line's file write against an fwrite of 2 MB,
  and the whole line move in milliseconds.
Every round runs the floor and the session (or the 20M benchmarks) once, each in a
process of its own, the order reversed every other round; ratios are taken per round
and their median reported, with the load average of the rounds; then peak memory.

usage: bench/compare_document.py [--rounds N] [--sizes 1M,20M,100M] [--skip-20m]"""
import argparse
import tempfile

from bench_common import BUILD, alternate, build, exact, load_text, median, peak_rss_mb, run_once

SIZES = {"1M": 1000000, "20M": 20971520, "100M": 100000000}
SESSION_ROUNDS = {1000000: 5, 20971520: 5, 100000000: 3}
EDITS = ["invert", "mirror", "cut", "paste", "undo", "redo"]
# The aims where they apply: whole-waveform edits at 100M, cut and paste at 20M and 100M.
AIMS = {100000000: {"invert": 3.0, "mirror": 3.0, "cut": 2.0, "paste": 2.0}, 20971520: {"cut": 2.0, "paste": 2.0}}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--sizes", default="1M,20M,100M")
    parser.add_argument("--skip-20m", action="store_true", help="skip the undo step and line benchmarks")
    args = parser.parse_args()
    build("bench_document")
    with tempfile.TemporaryDirectory(dir=BUILD) as work:
        def one(name):
            return lambda: run_once("bench_document", exact(name), work)[0][name]

        def session(name):
            def run():
                counters = run_once("bench_document", exact(name), work)[1][name]
                return {k: counters[k] for k in counters if k.endswith("_ms") or k == "peak_mib"}
            return run

        for label in args.sizes.split(","):
            n = SIZES[label]
            floor_name = "BM_copy_file_range/points:%d" % n
            kept_name = "BM_copy_file_range_kept/points:%d/iterations:8" % n
            session_name = "BM_session/points:%d/rounds:%d" % (n, SESSION_ROUNDS[n])
            times, loads = alternate([("floor", one(floor_name)), ("session", session(session_name)),
                                      ("kept", one(kept_name))], args.rounds)
            floor = times["floor"]
            print("%s samples (%d): %d rounds alternated, %d rounds of edits per session (%s)"
                  % (label, n, args.rounds, SESSION_ROUNDS[n], load_text(loads)))
            print("  floor: copy_file_range of the file %.2f ms (median); the copies kept, as a session keeps "
                  "each step's file, %.2f x" % (median(floor), median([k / f for k, f in zip(times["kept"], floor)])))
            for edit in EDITS:
                ratios = [t / f for t, f in zip(times[edit + "_ms"], floor)]
                worst = [t / f for t, f in zip(times[edit + "_max_ms"], floor)]
                aim = AIMS.get(n, {}).get(edit)
                verdict = "" if aim is None else ("  aim %.0fx %s" % (aim, "met" if max(worst) <= aim else "missed"))
                print("  %-7s %8.2f ms  %6.2f x floor (per-round median), slowest run %6.2f x%s"
                      % (edit, median(times[edit + "_ms"]), median(ratios), max(worst), verdict))
            print("  peak resident memory of the session %.1f MiB (largest of the rounds)" % max(times["peak_mib"]))

        if not args.skip_20m:
            names = ["BM_record_undo_step", "BM_cp", "BM_copy_file_range/points:20971520", "BM_fwrite_2MB",
                     "BM_hline_file_write", "BM_hline_move"]
            times, loads = alternate([(name, one(name)) for name in names], args.rounds)
            per_round = lambda a, b: median([x / y for x, y in zip(times[a], times[b])])
            print("20,971,520 samples, %d rounds alternated, per-round ratios (%s)" % (args.rounds, load_text(loads)))
            print("  undo step        %5.2f x cp  %5.2f x copy_file_range  (%.1f ms)"
                  % (per_round("BM_record_undo_step", "BM_cp"),
                     per_round("BM_record_undo_step", "BM_copy_file_range/points:20971520"),
                     median(times["BM_record_undo_step"])))
            print("  line file write  %5.2f x fwrite of 2 MB" % per_round("BM_hline_file_write", "BM_fwrite_2MB"))
            print("  line move        %6.2f ms" % median(times["BM_hline_move"]))
            for name in ["BM_record_undo_step", "BM_hline_move", "BM_edit_chain"]:
                print("  peak %-22s %6.1f MB" % (name, peak_rss_mb("bench_document", exact(name))))


if __name__ == "__main__":
    main()
