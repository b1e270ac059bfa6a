#!/usr/bin/env python3
"""How long the window stays frozen on network instruments that answer, stay silent or
are absent: bench_comm_waits run a few times, each case's median wall time in seconds
with the range of the load average over the runs beside it. These are waits, mostly
time-outs and the fixed pauses of the instrument commands, so they are given as times,
not as ratios: there is no outside tool doing the same."""
import os
import statistics
import subprocess
import tempfile

from bench_common import BUILD, build

ROUNDS = 3


def main():
    build("bench_comm_waits", "ondrix_instrument_sim_program")
    exe = os.path.join(BUILD, "bench", "bench_comm_waits")
    times = {}
    order = []
    loads = []
    for _ in range(ROUNDS):
        loads.append(os.getloadavg()[0])
        with tempfile.TemporaryDirectory(dir=BUILD) as work:
            out = subprocess.run([exe], cwd=work, check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            name, ms = line.split()
            if name not in times:
                order.append(name)
                times[name] = []
            times[name].append(float(ms))
        loads.append(os.getloadavg()[0])
    load = f"load {min(loads):.1f}-{max(loads):.1f}"
    for name in order:
        print(f"{name:24s} {statistics.median(times[name]) / 1000:6.2f} s   ({load})")


if __name__ == "__main__":
    main()
