#!/usr/bin/env python3
"""The package under threads: what a call costs while another Python thread is busy, and how
calls of many moments scale over threads.

    PYTHONPATH=build/dev/python /usr/bin/python3 python/bench/threads_bench.py

Prints, for each figure, the command's measurement; it checks nothing and fails on nothing.

1. One moment (positions(tt=JD)) alone, and with one other thread running Python the whole
   time: a call that gave up the interpreter lock would wait for it up to the switch interval
   (5 ms) each time; the package keeps it for one moment, so the cost stays near its own.
2. The threshold: positions() of n moments with a busy thread, n from 1 to 1024, against the
   same call alone.  Below kReleaseMoments (python/src/module.cpp) a call keeps the lock; from
   it on it lets the other thread run, and the wait to take the lock back is then a small part
   of the work.
3. Eight threads each computing arrays of moments against one thread doing the same work.
"""

import os
import sys
import threading
import time

import numpy as np

import astrekon
from astrekon import _astrekon

SPIN_RATE = 1.0  # the busy thread's spins a second alone, measured first


def per_call(function, seconds=0.5):
    """The mean time of one call, microseconds, over about `seconds` of calls (the mean, so that
    the waits for the interpreter lock count however rarely they come)."""
    calls, start = 0, time.perf_counter()
    while time.perf_counter() - start < seconds:
        function()
        calls += 1
    return (time.perf_counter() - start) / calls * 1e6


class Busy:
    """Another Python thread running Python the whole time."""

    def __enter__(self):
        self.running = True
        self.spins = 0

        def spin():
            while self.running:
                self.spins += 1
        self.thread = threading.Thread(target=spin)
        self.thread.start()
        self.start = time.perf_counter()
        return self

    def __exit__(self, *exc):
        self.running = False
        self.thread.join()
        self.seconds = time.perf_counter() - self.start

    def share(self):
        """The busy thread's spins a second, as a fraction of its rate alone."""
        return self.spins / self.seconds / SPIN_RATE


def main():
    global SPIN_RATE
    with Busy() as alone_spinning:
        time.sleep(0.5)
    SPIN_RATE = 1.0
    SPIN_RATE = alone_spinning.share()
    print(f"python {sys.version.split()[0]}, {os.cpu_count()} cores, switch interval "
          f"{sys.getswitchinterval() * 1e3:.0f} ms")
    one = lambda: astrekon.positions(tt=2451545.0)  # noqa: E731
    alone = per_call(one)
    with Busy():
        busy = per_call(one)
    print(f"1. positions(tt=JD): {alone:.1f} us alone, {busy:.1f} us with a busy thread "
          f"({busy / alone:.2f}x)")

    print("2. positions(tt=days) of n moments with a busy thread, microseconds a call, keeping")
    print("   the lock and giving it up; and the busy thread's share of the time in each case:")
    print("   n      alone    keep    give   keep share  give share")
    threshold = _astrekon.release_moments(0)
    for n in (1, 4, 16, 64, 256, 1024, 4096):
        days = np.arange(2451545.0, 2451545.0 + n)
        call = lambda: astrekon.positions(tt=days, threads=1)  # noqa: E731
        a = per_call(call, 0.3)
        row = []
        for release in (n + 1, 0):
            _astrekon.release_moments(release)
            with Busy() as busy:
                row.append(per_call(call, 0.5))
            row.append(busy.share())
        print(f"   {n:<6} {a:7.0f} {row[0]:7.0f} {row[2]:7.0f}   {row[1]:9.2f} {row[3]:11.2f}")
    _astrekon.release_moments(threshold)

    days = np.arange(2415020.5, 2415020.5 + 36525.0 / 4)
    work = 16

    def run(threads):
        def task(k):
            for _ in range(work // threads):
                astrekon.positions(tt=days + k, bodies=["Sun", "Moon", "Mars"], threads=1)
        pool = [threading.Thread(target=task, args=(k,)) for k in range(threads)]
        start = time.perf_counter()
        for t in pool:
            t.start()
        for t in pool:
            t.join()
        return time.perf_counter() - start

    serial = run(1)
    for threads in (2, 4, 8):
        print(f"3. {work} arrays of {days.size} moments on {threads} threads: "
              f"{serial / run(threads):.2f}x the speed of one thread ({serial:.2f} s)")


if __name__ == "__main__":
    main()
