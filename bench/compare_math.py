#!/usr/bin/python3
"""Runs bench_math beside numpy doing the same work, in rounds whose order is reversed
every other round, and prints for each operation the medians, the median of the
per-round ratios (ours / numpy; below 1 we are faster), the load average of the
rounds and the processors our run kept busy (its CPU time over its real time); then the
peak memory of each operation.

  Hanning, 20,971,520 samples:  np.fromfile, multiply by np.hanning, truncate, tofile
  add / mul / div, 20,971,520:  both files read, volts combined, floats written to a
                                scratch file, their extremes taken, the scratch read back,
                                the codes written into the second file
  equation, 1,000,000 samples:  "k1=2.5" and "k1*sin(2*pi*x)*exp(0-3*x)+x^2" against the
                                same expression in float32: evaluated alone, and end to
                                end (scratch file, scaling, sample file)
  sine, 20,971,520 samples:     the compile of "sin(2*pi*x)" against the same, end to end

With --baseline (another bench_math, e.g. one built from an earlier commit; repeatable,
as NAME=PATH to name it) and/or --baseline-arg (e.g. --block=50000000), each baseline
runs in every round as a party of its own and the ratios ours / baseline are printed as
well, of the real times and of the process CPU times. --filter (a regular expression of
benchmark names, e.g. BM_arith) runs only those operations, on every side.

Needs Debian's python3-numpy (hence /usr/bin/python3).
usage: bench/compare_math.py [--rounds N] [--bench PATH] [--baseline [NAME=]PATH]... [--baseline-arg ARG]
                             [--filter REGEX]
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

try:
    import numpy as np
except ImportError:
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("compare_math.py needs numpy: apt-get install python3-numpy")

from bench_common import BUILD, alternate, build

N = 20_971_520
EQ_N = 1_000_000

# Our benchmark and the numpy work that matches it.
OPS = [("Hanning, 20,971,520 samples", "BM_window_hanning", "hanning"),
       ("addition, 20,971,520", "BM_arith/add", "add"),
       ("multiplication, 20,971,520", "BM_arith/mul", "mul"),
       ("division, 20,971,520", "BM_arith/div", "div"),
       ("compile sine, 20,971,520, end to end", "BM_compile_sine", "sine"),
       ("compile 1M, compiled path / numpy evaluation", "BM_compile/1", "eq_eval"),
       ("compile 1M, textual only / numpy evaluation", "BM_compile/0", "eq_eval"),
       ("compile 1M, compiled path, end to end", "BM_compile/1", "eq_end"),
       ("compile 1M, textual only, end to end", "BM_compile/0", "eq_end")]


def pattern(seed):
    i = np.arange(N, dtype=np.uint64)
    return ((i * 7919 + seed * 104729) % 65535).astype(np.int64) - 32767


def timed(fn):
    start = time.perf_counter()
    fn()
    return (time.perf_counter() - start) * 1000.0


def numpy_hanning(src, dst):
    s = np.fromfile(src, dtype=np.int16)
    (s * np.hanning(s.size)).astype(np.int16).tofile(dst)


def numpy_arith(op, a_path, b_path, scratch):
    a = np.fromfile(a_path, dtype=np.int16)
    b = np.fromfile(b_path, dtype=np.int16)
    va = 0.5 + a * (3.0 * 0.5 / 32767.0)
    vb = -0.25 + b * (2.0 * 0.5 / 32767.0)
    if op == "add":
        r = (va + vb).astype(np.float32)
    elif op == "mul":
        r = (va * vb).astype(np.float32)
    else:
        fb = vb.astype(np.float32)
        fb[fb == 0] = np.float32(1e-7)
        r = (va.astype(np.float32).astype(np.float64) / fb).astype(np.float32)
    r.tofile(scratch)
    hi, lo = float(r.max()), float(r.min())
    amp = max(np.float32(hi - lo), np.float32(0.1))
    off = np.float32((hi + lo) * 0.5)
    back = np.fromfile(scratch, dtype=np.float32)
    codes = ((back - off) / amp * 32767.0 * 2.0).astype(np.int16)
    with open(b_path, "r+b") as f:
        codes.tofile(f)
    os.remove(scratch)


def numpy_equation(end_to_end, scratch, out, sine=False):
    n = N if sine else EQ_N
    x = (np.arange(n, dtype=np.float64) / n).astype(np.float32)
    if sine:
        v = np.sin(np.float32(2 * np.pi) * x)
    else:
        k1 = np.float32(2.5)
        v = k1 * np.sin(np.float32(2 * np.pi) * x) * np.exp(np.float32(-3) * x) + x ** np.float32(2)
    if not end_to_end:
        return
    v.tofile(scratch)
    lo, hi = float(v.min()), float(v.max())
    half, mid = np.float32((hi - lo) * 0.5), np.float32((hi + lo) * 0.5)
    back = np.fromfile(scratch, dtype=np.float32)
    ((back - mid) / half * 32767.0).astype(np.int16).tofile(out)
    os.remove(scratch)


def run_bench(bench, work, extra):
    """One run of every benchmark of a bench_math binary: {name: real time in ms}, and
    {name + " busy": processors kept busy, name + " cpu": CPU time in ms} where the binary
    measures its process's CPU time."""
    out = os.path.join(work, "result.json")
    subprocess.run([bench, "--benchmark_out=" + out, "--benchmark_out_format=json"] + extra, cwd=work,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(out) as f:
        runs = json.load(f)["benchmarks"]
    got = {}
    for r in runs:
        name = r["run_name"].replace("/real_time", "").replace("/process_time", "")
        got[name] = r["real_time"]
        if "/process_time" in r["run_name"]:
            got[name + " busy"] = r["cpu_time"] / r["real_time"]
            got[name + " cpu"] = r["cpu_time"]
    return got


def peak_mib(bench, name, work):
    err = subprocess.run([bench, "--peak=" + name], cwd=work, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=True).stderr.split()
    return int(err[-1]) / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--bench", help="a built bench_math to use instead of building one")
    parser.add_argument("--baseline", action="append", default=[],
                        help="another bench_math to compare ours with, as PATH or NAME=PATH (repeatable)")
    parser.add_argument("--baseline-arg", action="append", default=[],
                        help="an argument for the baseline run (repeatable)")
    parser.add_argument("--filter", help="only the benchmarks whose names match this regular expression")
    args = parser.parse_args()
    if args.bench:
        bench = os.path.abspath(args.bench)
    else:
        build("bench_math")
        bench = os.path.join(BUILD, "bench", "bench_math")
    baselines = []
    for spec in args.baseline:
        name, _, path = spec.rpartition("=")
        path = os.path.abspath(path)
        baselines.append((name or os.path.basename(os.path.dirname(os.path.dirname(path))), path))
    if not baselines and args.baseline_arg:
        baselines.append(("ours", bench))
    ops = [op for op in OPS if not args.filter or re.search(args.filter, op[1])]
    wanted = {theirs for _, _, theirs in ops}
    bench_args = ["--benchmark_filter=" + args.filter] if args.filter else []

    # Same file system as the build, so both sides write where the other does.
    work = tempfile.mkdtemp(prefix="compare_math_", dir=os.path.dirname(bench))
    try:
        a_path, b_path = os.path.join(work, "a.bin"), os.path.join(work, "b.bin")
        pristine = pattern(2).astype(np.int16)
        pattern(1).astype(np.int16).tofile(a_path)
        scratch, out = os.path.join(work, "scratch.bin"), os.path.join(work, "out.bin")

        def numpy_round():
            got = {}
            if "hanning" in wanted:
                got["hanning"] = timed(lambda: numpy_hanning(a_path, out))
            for op in ("add", "mul", "div"):
                if op in wanted:
                    pristine.tofile(b_path)
                    got[op] = timed(lambda: numpy_arith(op, a_path, b_path, scratch))
            if "sine" in wanted:
                got["sine"] = timed(lambda: numpy_equation(True, scratch, out, sine=True))
            if "eq_eval" in wanted:
                got["eq_eval"] = timed(lambda: numpy_equation(False, scratch, out))
            if "eq_end" in wanted:
                got["eq_end"] = timed(lambda: numpy_equation(True, scratch, out))
            return {"numpy " + k: v for k, v in got.items()}

        steps = [("ours", lambda: {"ours " + k: v for k, v in run_bench(bench, work, bench_args).items()}),
                 ("numpy", numpy_round)]
        for name, path in baselines:
            steps.append((name, lambda name=name, path=path: {
                name + " " + k: v for k, v in run_bench(path, work, bench_args + args.baseline_arg).items()}))
        times, loads = alternate(steps, args.rounds)
        # Each operation's peak memory, for the operations run.
        peak_of = {"hanning": "hanning", "add": "add", "mul": "mul", "div": "div", "compile_sine": "sine",
                   "compile_fast": "eq_eval", "compile_text": "eq_eval"}
        peaks = {name: peak_mib(bench, name, work) for name, theirs in peak_of.items() if theirs in wanted}
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def per_round(mine, other):
        return statistics.median(a / b for a, b in zip(times[mine], times[other]))

    print("%d rounds, order reversed every other round; medians; load average (1 min) %.1f to %.1f"
          % (args.rounds, min(loads), max(loads)))
    load = "%.1f-%.1f" % (min(loads), max(loads))
    def busy(mine):
        """Our processors kept busy: the process's CPU time over the real time."""
        values = times.get("ours " + mine + " busy")
        return "%.1f" % statistics.median(values) if values else "-"

    print("%-46s %9s %9s %8s %9s %6s" % ("ours / numpy", "ours ms", "numpy ms", "ratio", "load", "busy"))
    for label, mine, theirs in ops:
        o, n = statistics.median(times["ours " + mine]), statistics.median(times["numpy " + theirs])
        print("%-46s %9.1f %9.1f %8.2f %9s %6s" % (label, o, n, per_round("ours " + mine, "numpy " + theirs), load,
                                                   busy(mine)))
    for name, _ in baselines:
        print("%-46s %9s %9s %8s %9s %9s %9s %8s  (%s)" % (
            "ours / " + name, "ours ms", "base ms", "ratio", "load", "ours cpu", "base cpu", "cpu ratio",
            " ".join([name] + args.baseline_arg)))
        for label, mine, _ in ops:
            if "end to end" in label and "compile 1M" in label:
                continue
            o, b = statistics.median(times["ours " + mine]), statistics.median(times[name + " " + mine])
            cpu = "ours " + mine + " cpu"
            cpu_text = "%9s %9s %8s" % ("-", "-", "-")
            if cpu in times and name + " " + mine + " cpu" in times:
                cpu_text = "%9.1f %9.1f %8.2f" % (statistics.median(times[cpu]),
                                                  statistics.median(times[name + " " + mine + " cpu"]),
                                                  per_round(cpu, name + " " + mine + " cpu"))
            print("%-46s %9.1f %9.1f %8.2f %9s %s" % (label.replace(" / numpy evaluation", ""), o, b,
                                                        per_round("ours " + mine, name + " " + mine), load, cpu_text))
    print("load average after each round: " + ", ".join("%.1f" % v for v in loads))
    print("peak memory (MiB, limit 400): " + ", ".join("%s %.0f" % kv for kv in peaks.items()))


if __name__ == "__main__":
    main()
