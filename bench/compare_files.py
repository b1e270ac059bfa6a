#!/usr/bin/python3
"""The waveform files beside pandas and numpy doing the same work, in one session:
each round runs every measurement once, ours and the peers' alternated, the order
reversed every other round; ratios of the medians, with the load average of each round.

Reads are timed as a user meets them: the first opening of a file in a fresh process
(ours: bench_files --loop=<kind>:<points>:2, which also times a second opening in the
same process; the peers: this script run anew with --peer, numpy and pandas imported
before the clock starts). Each side's clock runs around the read alone, so neither
pays for starting its process.

  write .csv, 20,971,520 rows: pandas writes the same bytes (the parameter lines by
    hand, the rows with to_csv), and both sync; the bytes are compared once.
  read: the peer produces the same output, the one value column coded as the reader
    codes it and written as a raw file (checked against ours once):
    .csv 20,971,520 rows vs pandas.read_csv (aim: 5x faster),
    .csv 1,048,576 rows vs numpy.loadtxt (aim: 3x faster) and vs pandas,
  our first opening vs our second one in the same process (aim: within 1.5x),
  .dat written by our writer vs the .csv of the same rows (aim: within 1.5x),
  .csv without parameter lines vs with them (aim: the same time),
  and the peak memory of each read at 20,971,520 rows (aim for .dat: 64 MB).

Then the same files against the code of an earlier commit (--before, 81bb859 by
default: the readers truncating float volts, the rows always of six digits), with
bench_files.cpp as it is here built from an export of that commit in
build/bench_before/<commit> (kept for the next run): the first opening of the .csv with
and without its parameter lines and of the .dat, each of 20,971,520 rows, and Save As
.csv and .dat of as many, ours and theirs alternated in each round, each in a process of
its own.
Reported: the medians, the per-round ratios' median (aim: within 1.1x) in wall clock and
in processor time (which the load moves less; a save's wall clock is mostly the sync),
and each round's ratio beside its load average. --before-only runs this part alone.

(Debian's python3-numpy and python3-pandas, hence /usr/bin/python3.)
usage: bench/compare_files.py [--rounds N] [--before COMMIT] [--before-only]"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import bench_common
from bench_common import BUILD, ROOT, alternate, build, exact, load_text, median, run_once, timed_ms

BEFORE_ONLY = "--before-only" in sys.argv
if not BEFORE_ONLY:
    bench_common.numpy_python()
    import numpy as np  # noqa: E402
    import pandas  # noqa: E402

N = 20_971_520
N_1M = 1_048_576
AMP, OFFSET = (2.5, 0.1) if BEFORE_ONLY else (np.float32(2.5), np.float32(0.1))
HEAD_LINES = 13  # five parameter lines, seven empty ones, "xpos,value"


def fresh(path):
    """A new file at path, as our writers make one (emptying an old one would wait for
    its write-back)."""
    if os.path.exists(path):
        os.remove(path)
    return path


def scale_spanning(lo, hi):
    """The scale the readers take from the values' extremes: kept in floats, both ends
    within half a code of it."""
    amp, off = np.float32(hi - lo), np.float32((hi + lo) * 0.5)
    reach, k = max(hi - float(off), float(off) - lo), 32767.5 / 65534.0
    if reach > float(amp) * k:
        amp = np.float32(reach / k)
        if float(amp) * k < reach:
            amp = np.nextafter(amp, np.float32(np.inf))
    return float(amp), float(off)


def to_int16(v, amp, offset):
    """The readers' coding: each value, read in double, the code nearest to it (half away
    from zero), saturated."""
    per_volt = 0.0 if amp == 0 else 65534.0 / amp
    q = np.clip((v.astype(np.float64) - offset) * per_volt, -32768.0, 32767.0)
    t = np.trunc(q)
    rest = q - t
    return (t + (rest >= 0.5) - (rest <= -0.5)).astype(np.int16)


def pandas_write(samples, path):
    volts = samples.astype(np.float64) / 32767.0 * np.float64(AMP) / 2.0 + np.float64(OFFSET)
    frame = pandas.DataFrame({"i": np.arange(1, samples.size + 1), "v": volts})
    with open(fresh(path), "w", newline="") as f:
        f.write("data length,%d\r\nfrequency,%f\r\namp,%f\r\noffset,%f\r\nphase,%f\r\n"
                % (samples.size, 1000.0, AMP, OFFSET, 0.0))
        f.write("\r\n" * 7 + "xpos,value\r\n")
        frame.to_csv(f, header=False, index=False, float_format="%g", lineterminator="\r\n")
        f.flush()
        os.fsync(f.fileno())


def pandas_read(path, skip, with_parameters, out):
    v = pandas.read_csv(path, skiprows=skip, header=None, usecols=[1], dtype={1: np.float64},
                        engine="c")[1].to_numpy()
    amp, offset = (float(AMP), float(OFFSET)) if with_parameters else scale_spanning(v.min(), v.max())
    to_int16(v, amp, offset).tofile(fresh(out))


def numpy_loadtxt(path, out):
    v = np.loadtxt(path, delimiter=",", skiprows=HEAD_LINES, usecols=1, dtype=np.float64)
    to_int16(v, float(AMP), float(OFFSET)).tofile(fresh(out))


PEERS = {
    "pandas": lambda path, out: pandas_read(path, HEAD_LINES, True, out),
    "pandas_plain": lambda path, out: pandas_read(path, 1, False, out),
    "loadtxt": numpy_loadtxt,
}


def peer_first_read(spec):
    """--peer=<name>:<path>:<out>: one read in this fresh process; prints its ms."""
    name, path, out = spec.split(":", 2)
    print("%.3f" % timed_ms(lambda: PEERS[name](path, out)))


def timed_runs(exe, work, mode, label, times):
    """[(wall ms, processor ms)] of each run that bench_files --<mode> printed."""
    r = subprocess.run([exe, "--%s" % mode], cwd=work, capture_output=True, text=True, check=True)
    runs = [(float(line.split()[1]), float(line.split()[2])) for line in r.stderr.splitlines()
            if line.startswith(label + " ")]
    if len(runs) != times:
        raise SystemExit("bench_files --%s failed: %s" % (mode, r.stderr))
    return runs


def first_read(exe, work, kind, n):
    """Our first and second opening of a file in a fresh process, in ms."""
    ms = [wall for wall, _ in timed_runs(exe, work, "loop=%s:%d:2" % (kind, n), "read", 2)]
    return {"ours %s %d first" % (kind, n): ms[0], "ours %s %d second" % (kind, n): ms[1]}


def peer_read(name, path, out):
    r = subprocess.run([sys.executable, os.path.abspath(__file__), "--peer=%s:%s:%s" % (name, path, out)],
                       capture_output=True, text=True, check=True)
    return float(r.stdout.split()[-1])


def build_before(commit):
    """bench_files built at `commit`; waveform objects without clone_params leave out the
    benchmark's own."""
    clones = subprocess.run(["git", "-C", ROOT, "grep", "-q", "clone_params", commit, "--", "cfg/cfg_if_wv.h"]).returncode == 0
    flags = [] if clones else ["-DCMAKE_CXX_FLAGS=-DBENCH_FILES_BEFORE_CLONE"]
    return bench_common.build_before(commit, "bench_files", flags)


def compare_before(commit, rounds):
    """Opening and Save As against the build of `commit`, rounds alternated."""
    builds = {"new": BUILD, "before": build_before(commit)}
    exes = {k: os.path.join(v, "bench", "bench_files") for k, v in builds.items()}
    work = tempfile.mkdtemp(prefix="compare_files_before_", dir=BUILD)
    try:
        for kind in ("csv", "dat", "csv_plain", "csv_fine"):
            subprocess.run([exes["new"], "--write=%s:%d" % (kind, N)], cwd=work, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The same source written by both writers: the rows this source needs have six digits.
        theirs = os.path.join(work, "theirs")
        os.mkdir(theirs)
        subprocess.run([exes["before"], "--write=csv:%d" % N], cwd=theirs, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        same_write = open(os.path.join(work, "bench_files_%d.csv" % N), "rb").read() == \
            open(os.path.join(theirs, "bench_files_%d.csv" % N), "rb").read()
        shutil.rmtree(theirs)

        def timed(which, key, mode, label):
            def run():
                wall, cpu = timed_runs(exes[which], work, mode, label, 1)[0]
                return {"%s %s" % (which, key): wall, "%s %s cpu" % (which, key): cpu}
            return run

        steps = []
        for kind in ("csv", "csv_plain", "dat", "csv_fine"):
            for which in ("new", "before"):
                steps.append(("%s %s" % (which, kind), timed(which, kind, "loop=%s:%d:1" % (kind, N), "read")))
        # A save as the program makes it (synced), the waveform made beforehand.
        for kind in ("csv", "csv_fine", "dat"):
            for which in ("new", "before"):
                steps.append(("%s save %s" % (which, kind),
                              timed(which, "save " + kind, "save-loop=%s:%d:1" % (kind, N), "save")))
        times, loads = alternate(steps, rounds)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("against %s: %d rounds alternated, medians (%s); the .csv written by both writers: %s"
          % (commit, rounds, load_text(loads), "same bytes" if same_write else "BYTES DIFFER"))
    # The fine file (10 mV on 5 V) has the longer rows our writer makes for it; the code
    # before reads the same file and writes its own six-digit rows.
    for label, key in ((".csv with parameter lines, open", "csv"), (".csv without them, open", "csv_plain"),
                       (".dat, open", "dat"), (".csv, Save As", "save csv"),
                       (".csv of 10 mV on 5 V, open", "csv_fine"), (".csv of 10 mV on 5 V, Save As", "save csv_fine"),
                       (".dat, Save As", "save dat")):
        new, old = times["new " + key], times["before " + key]
        ratios = [a / b for a, b in zip(new, old)]
        cpu = [a / b for a, b in zip(times["new %s cpu" % key], times["before %s cpu" % key])]
        print("  %-34s new %8.1f ms  before %8.1f ms  new/before %.3f (aim <= 1.1); processor time new/before %.3f"
              % (label, median(new), median(old), median(ratios), median(cpu)))
        print("    per round: " + ", ".join("%.3f (load %.1f)" % (r, l) for r, l in zip(ratios, loads)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--before", default="81bb859")
    parser.add_argument("--before-only", action="store_true")
    parser.add_argument("--peer", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.peer:
        return peer_first_read(args.peer)
    build("bench_files")
    if args.before_only:
        return compare_before(args.before, args.rounds)
    exe = os.path.join(BUILD, "bench", "bench_files")
    # Same file system as the build, not a RAM disk, so both sides pay the same I/O.
    work = tempfile.mkdtemp(prefix="compare_files_", dir=BUILD)
    try:
        def spawn(*args):
            subprocess.run([exe, *args], cwd=work, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        for kind in ("csv", "dat", "csv_plain"):
            for n in (N_1M, N):
                spawn("--write=%s:%d" % (kind, n))
        csv = lambda n: os.path.join(work, "bench_files_%d.csv" % n)  # noqa: E731
        plain = os.path.join(work, "bench_files_plain_%d.csv" % N)
        out = os.path.join(work, "peer.bin")
        ours_bin = os.path.join(work, "ours.bin")

        # Once: the peers' bytes against ours.
        spawn("--source=%d:%s" % (N, ours_bin))
        samples = np.fromfile(ours_bin, dtype="<i2")
        pandas_write(samples, out)
        same_write = open(out, "rb").read() == open(csv(N), "rb").read()
        checks = []
        for label, kind, n, peer in [
                (".csv 20M, pandas", "csv", N, lambda: pandas_read(csv(N), HEAD_LINES, True, out)),
                (".csv 1M, numpy.loadtxt", "csv", N_1M, lambda: numpy_loadtxt(csv(N_1M), out)),
                (".csv 20M without parameters, pandas", "csv_plain", N, lambda: pandas_read(plain, 1, False, out))]:
            spawn("--open=%s:%d:%s" % (kind, n, ours_bin))
            peer()
            a, b = np.fromfile(ours_bin, dtype="<i2"), np.fromfile(out, dtype="<i2")
            checks.append("%s: %s" % (label, "same bytes" if a.size == b.size and (a == b).all() else
                                      "%d of %d samples differ" % (int((a != b).sum()) if a.size == b.size
                                                                    else -1, a.size)))

        write = "BM_csv_write/%d" % N
        steps = [(write, lambda: run_once("bench_files", exact(write), work)[0][write]),
                 ("pandas write", lambda: timed_ms(lambda: pandas_write(samples, out)))]
        for kind, n in (("csv", N), ("csv", N_1M), ("dat", N), ("csv_plain", N)):
            steps.append(("ours %s %d" % (kind, n), lambda kind=kind, n=n: first_read(exe, work, kind, n)))
        steps += [("pandas read", lambda: peer_read("pandas", csv(N), out)),
                  ("pandas read 1M", lambda: peer_read("pandas", csv(N_1M), out)),
                  ("loadtxt 1M", lambda: peer_read("loadtxt", csv(N_1M), out))]
        times, loads = alternate(steps, args.rounds)
        m = {k: median(v) for k, v in times.items()}
        peaks = {}
        for kind in ("csv", "dat", "csv_plain"):
            r = subprocess.run([exe, "--peak=%s:%d" % (kind, N)], cwd=work, capture_output=True, text=True)
            peaks[kind] = int(r.stderr.split()[-1]) / 1024.0
        size = os.path.getsize(csv(N))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("%d rounds alternated, medians (%s); .csv of 20,971,520 rows %.0f MB" % (args.rounds, load_text(loads),
                                                                                  size / 1e6))
    print("peers' output: write %s; %s" % ("same bytes" if same_write else "BYTES DIFFER", "; ".join(checks)))
    r = lambda a, b: m[a] / m[b]  # noqa: E731
    first = lambda kind, n: "ours %s %d first" % (kind, n)  # noqa: E731
    second = lambda kind, n: "ours %s %d second" % (kind, n)  # noqa: E731
    rows = [
        ("write .csv 20M: pandas / ours (both synced)", r("pandas write", write), "-"),
        ("read .csv 20M: pandas / ours (first reads)", r("pandas read", first("csv", N)), ">= 5"),
        ("read .csv 1M: numpy.loadtxt / ours (first reads)", r("loadtxt 1M", first("csv", N_1M)), ">= 3"),
        ("read .csv 1M: pandas / ours (first reads)", r("pandas read 1M", first("csv", N_1M)), "-"),
        ("ours .csv 1M: first / second read in a process", r(first("csv", N_1M), second("csv", N_1M)), "<= 1.5"),
        ("ours .csv 20M: first / second read in a process", r(first("csv", N), second("csv", N)), "<= 1.5"),
        ("read .dat 20M / read .csv 20M (first reads)", r(first("dat", N), first("csv", N)), "<= 1.5"),
        ("read .csv 20M without / with parameter lines", r(first("csv_plain", N), first("csv", N)), "~ 1"),
    ]
    for name, ratio, aim in rows:
        print("%-52s %7.2f   aim %s" % (name, ratio, aim))
    # The ratios of each round beside that round's load.
    per_round = [("loadtxt 1M / ours", "loadtxt 1M", first("csv", N_1M)),
                 ("pandas 20M / ours", "pandas read", first("csv", N)),
                 ("ours 1M first / second", first("csv", N_1M), second("csv", N_1M))]
    for name, a, b in per_round:
        print("per round, %s: %s" % (name, ", ".join("%.2f (load %.1f)" % (x / y, load) for x, y, load in
                                                     zip(times[a], times[b], loads))))
    print("medians (ms): " + ", ".join("%s %.1f" % (k, v) for k, v in sorted(m.items())))
    print("peak memory of a read of 20,971,520 rows (MiB): " + ", ".join("%s %.1f" % kv for kv in peaks.items())
          + " (aim for .dat <= 64)")
    if args.before != "none":
        compare_before(args.before, args.rounds)


if __name__ == "__main__":
    main()
