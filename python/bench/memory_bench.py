#!/usr/bin/env python3
"""The memory of many moments: the bytes a moment costs in the arrays positions() returns, with
every body and field and with one body's longitude, and the peak of a run of 10,000,000 moments
of one body's longitude, whole and in chunks.

    PYTHONPATH=build/dev/python /usr/bin/python3 python/bench/memory_bench.py [moments]

Each run is its own process, so that its peak (the resident set's high-water mark, from
resource.getrusage) is its own.  Prints the figures; it checks nothing and fails on nothing."""

import subprocess
import sys

RUN = r"""
import resource, sys, time
import numpy as np
import astrekon
n, how = int(sys.argv[1]), sys.argv[2]
base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
days = np.arange(2451545.0, 2451545.0 + n / 24.0, 1.0 / 24.0)[:n]  # hourly moments
start = time.perf_counter()
if how == "all":
    p = astrekon.positions(tt=days)
    kept = p.nbytes
elif how == "one":
    p = astrekon.positions(tt=days, bodies="Mars", fields="longitude")
    kept = p.nbytes
else:
    kept = 0
    for chunk in astrekon.iter_positions(days, chunk=1 << 20, scale="tt", bodies="Mars",
                                         fields="longitude"):
        kept = max(kept, chunk.nbytes)
seconds = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(kept, base * 1024, peak * 1024, seconds)
"""


def run(n, how):
    out = subprocess.run([sys.executable, "-c", RUN, str(n), how], check=True,
                         capture_output=True, text=True).stdout.split()
    kept, base, peak, seconds = int(out[0]), int(out[1]), int(out[2]), float(out[3])
    return kept, base, peak, seconds


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 10_000_000
    small = 100_000
    for how, what in (("all", "every body and field"), ("one", "Mars's longitude alone")):
        kept, _, _, _ = run(small, how)
        print(f"bytes a moment, {what}: {kept / small:.0f} (the result's arrays, "
              f"{small} moments)")
    for how, what in (("one", "Mars's longitude, whole"),
                      ("chunks", "Mars's longitude, in chunks of 1,048,576")):
        kept, base, peak, seconds = run(n, how)
        print(f"{n} moments, {what}: peak {peak / 1e6:.0f} MB (the interpreter and NumPy "
              f"alone {base / 1e6:.0f} MB; input days {n * 8 / 1e6:.0f} MB; result "
              f"{kept / 1e6:.0f} MB), {seconds:.1f} s")


if __name__ == "__main__":
    main()
