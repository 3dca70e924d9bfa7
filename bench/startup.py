#!/usr/bin/env python3
"""The time of one chart as one process: `astrekon --at Berlin` beside the peer program swetest
(Debian's swetest with swe-basic-data) for the same moment and place, run in turns in one run.

    bench/startup.py [ASTREKON] [--runs N]     (default build/release/bin/astrekon, 300 runs)

Prints the median and the fastest tenth's mean of each, in milliseconds of wall-clock time a
process (fork, exec, loading, the chart, the output to /dev/null).
"""
import argparse
import shutil
import statistics
import subprocess
import time

ap = argparse.ArgumentParser()
ap.add_argument("astrekon", nargs="?", default="build/release/bin/astrekon")
ap.add_argument("--runs", type=int, default=300)
args = ap.parse_args()

commands = {
    "astrekon --at Berlin": [args.astrekon, "--at", "Berlin", "1987-06-14T14:30"],
    "astrekon --at 52.52,13.405 --tz Europe/Berlin": [
        args.astrekon, "--at", "52.5244,13.4105", "--tz", "Europe/Berlin", "1987-06-14T14:30"],
    "astrekon --at 52.52,13.405 (UT)": [
        args.astrekon, "--at", "52.5244,13.4105", "1987-06-14T12:30Z"],
}
if shutil.which("swetest"):
    commands["swetest -house"] = ["swetest", "-b14.6.1987", "-ut12:30", "-house13.4105,52.5244,P",
                                  "-fPlsj", "-head"]
times = {name: [] for name in commands}
for _ in range(args.runs):
    for name, command in commands.items():
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times[name].append((time.perf_counter() - start) * 1000.0)
for name, t in times.items():
    t.sort()
    fastest = t[: max(1, len(t) // 10)]
    print(f"{name:48s} median {statistics.median(t):6.2f} ms"
          f"   fastest tenth {statistics.mean(fastest):6.2f} ms")
