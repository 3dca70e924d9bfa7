#!/usr/bin/env python3
"""The Python package against the C++ API on the same machine in the same run: one moment
(astrekon.positions against compute, the cost of one 15-body chart) and a century of daily
15-body charts (positions over a NumPy array against compute_range, on one thread and on every
core).  The C++ side is bench/api_bench (Google Benchmark); the targets are that one moment costs
at most 5 microseconds more from Python and a century at most 1.2 times as long.

    cmake --workflow --preset bench && cmake --build build/bench --target astrekon_python
    PYTHONPATH=build/bench/python /usr/bin/python3 python/bench/positions_bench.py \\
        build/bench/bench/api_bench

Prints the figures and whether each target is met; it checks nothing and fails on nothing."""

import json
import os
import subprocess
import sys
import time

import numpy as np

import astrekon

# The moments of bench/api_bench.cpp: 1900-01-01 0h TT to 2000-01-01 0h TT, daily (36525), and
# for one moment a walk through that century in steps of 2283 days.
CENTURY = np.arange(2415020.5, 2451544.5 + 0.5, 1.0)
ONE_STEP, ONE_START = 2283.0, 2415020.5


def cpp_figures(api_bench, threads):
    """compute's seconds per call and compute_range's seconds per century, from api_bench."""
    out = subprocess.run(
        [api_bench, "--benchmark_format=json", "--benchmark_repetitions=5",
         "--benchmark_report_aggregates_only=true",
         "--benchmark_filter=BM_Api_Compute|BM_Api_Century"],
        check=True, capture_output=True, text=True).stdout
    medians = {b["run_name"]: b for b in json.loads(out)["benchmarks"]
               if b.get("aggregate_name") == "median"}
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

    def seconds(name):
        b = medians[name]
        return b["real_time"] * scale[b["time_unit"]]

    century = {1: seconds("BM_Api_Century/1/real_time")}
    many = f"BM_Api_Century/{threads}/real_time"
    if many in medians:
        century[threads] = seconds(many)
    return seconds("BM_Api_Compute"), century


def median_seconds(run, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return sorted(times)[len(times) // 2]


def python_one_moment(calls=20000):
    jds = [ONE_START + (k * ONE_STEP) % 36525.0 for k in range(calls)]

    def run():
        for jd in jds:
            astrekon.positions(tt=jd)

    return median_seconds(run, 5) / calls


def python_century(threads):
    return median_seconds(lambda: astrekon.positions(tt=CENTURY, threads=threads), 5)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    threads = os.cpu_count() or 1
    cpp_one, cpp_century = cpp_figures(sys.argv[1], threads)
    py_one = python_one_moment()
    print(f"one moment: C++ compute {cpp_one * 1e6:.2f} us, Python positions "
          f"{py_one * 1e6:.2f} us: {(py_one - cpp_one) * 1e6:+.2f} us (target: at most +5 us) "
          f"{'met' if py_one - cpp_one <= 5e-6 else 'NOT met'}")
    for n, cpp in sorted(cpp_century.items()):
        py = python_century(n)
        print(f"century of daily charts on {n} thread(s): C++ compute_range {cpp * 1e3:.1f} ms, "
              f"Python positions(array) {py * 1e3:.1f} ms: ratio {py / cpp:.3f} "
              f"(target: at most 1.2) {'met' if py <= 1.2 * cpp else 'NOT met'}")


if __name__ == "__main__":
    main()
