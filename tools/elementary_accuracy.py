#!/usr/bin/env python3
"""Measures the project's elementary functions against correctly rounded values from mpmath.

For each function, pseudo-random arguments over the ranges the engine uses (and beyond, where
the argument reduction changes method) go through the built program elementary_values; each
result is compared with the exact value (mpmath at 160 bits) rounded to the nearest double.
Prints, per function and range, the count, the largest error in units in the last place of
the correctly rounded value, and the share that is correctly rounded.

    elementary_accuracy.py VALUES [--count N] [--jobs J] [--table FILE] [--rows R]

VALUES is build/dev/tools/elementary_values (or wherever the build put it).  --count is the
number of arguments per function (default 1,000,000, spread over its ranges); --table writes
the first R arguments of every range (default 150) with their correctly rounded values, the
table tests/elementary_test.cpp checks (tests/data/elementary_reference.tsv).
"""
import argparse
import math
import multiprocessing
import random
import subprocess
import sys

import mpmath
from mpmath import mp, mpf

PRECISION = 160


def nearest(x):
    """mpf x rounded to the nearest double (float() of an mpf truncates)."""
    return mpmath.libmp.to_float(x._mpf_, rnd=mpmath.libmp.round_nearest)


def exact(name, x, y):
    mp.prec = PRECISION
    X = mpf(x)
    if name in ("sin", "sincos_sin"):
        return mpmath.sin(X)
    if name in ("cos", "sincos_cos"):
        return mpmath.cos(X)
    if name == "tan":
        return mpmath.tan(X)
    if name == "atan":
        return mpmath.atan(X)
    if name == "atan2":
        return mpmath.atan2(X, mpf(y))
    if name == "asin":
        return mpmath.asin(X)
    if name == "acos":
        return mpmath.acos(X)
    if name == "pow":
        return mpmath.power(X, mpf(y))
    if name == "sqrt":
        return mpmath.sqrt(X)
    if name == "hypot":
        return mpmath.sqrt(X * X + mpf(y) * mpf(y))
    raise ValueError(name)


def uniform(lo, hi):
    return lambda r: (r.uniform(lo, hi), None)


def log_uniform(lo_exp, hi_exp):
    def make(r):
        x = math.ldexp(1.0 + r.random(), r.randint(lo_exp, hi_exp - 1))
        return (x if r.random() < 0.5 else -x), None
    return make


def near_half_pi_multiples(top):
    # The double nearest to n pi/2 and its neighbours: the hardest arguments to reduce.
    def make(r):
        x = nearest(mpf(r.randint(1, top)) * mp.pi / 2)
        for _ in range(r.randint(-3, 3) % 7):
            x = math.nextafter(x, math.inf)
        return (x if r.random() < 0.5 else -x), None
    return make


def near_one(r):
    x = 1.0 - math.ldexp(1.0 + r.random(), -r.randint(2, 53))
    return (x if r.random() < 0.5 else -x), None


def plane(scale):
    return lambda r: (r.uniform(-scale, scale), r.uniform(-scale, scale))


def plane_log(r):
    def one():
        v = math.ldexp(1.0 + r.random(), r.randint(-40, 40))
        return v if r.random() < 0.5 else -v
    return one(), one()


def powers(r):
    return r.uniform(0.0, 100.0), r.choice([0.5, 1.5, 2.0, 3.0, 4.0, 5.0, -0.5, -1.0, -2.0])


def powers_wide(r):
    x = math.ldexp(1.0 + r.random(), r.randint(-40, 40))
    return (x if r.random() < 0.5 else -x), float(r.randint(-20, 20))


SINE_RANGES = [
    ("|x| <= pi/4", uniform(-math.pi / 4, math.pi / 4)),
    ("|x| <= 2 pi", uniform(-2 * math.pi, 2 * math.pi)),
    ("|x| <= 1e4", uniform(-1e4, 1e4)),
    ("|x| <= 1e7", uniform(-1e7, 1e7)),
    ("2^-30 <= |x| < 2^40", log_uniform(-30, 40)),
    ("near n pi/2, n <= 1e6", near_half_pi_multiples(10 ** 6)),
]
RANGES = {
    "sin": SINE_RANGES,
    "cos": SINE_RANGES,
    "sincos_sin": SINE_RANGES[1:3],
    "sincos_cos": SINE_RANGES[1:3],
    "tan": [
        ("|x| <= pi/2", uniform(-math.pi / 2, math.pi / 2)),
        ("|x| <= 1e4", uniform(-1e4, 1e4)),
        ("2^-30 <= |x| < 2^40", log_uniform(-30, 40)),
        ("near n pi/2, n <= 1e6", near_half_pi_multiples(10 ** 6)),
    ],
    "atan": [
        ("|x| <= 1", uniform(-1.0, 1.0)),
        ("|x| <= 20", uniform(-20.0, 20.0)),
        ("2^-30 <= |x| < 2^40", log_uniform(-30, 40)),
    ],
    "atan2": [
        ("x, y in [-1, 1]", plane(1.0)),
        ("x, y in [-50, 50]", plane(50.0)),
        ("|x|, |y| in 2^-40 .. 2^40", plane_log),
    ],
    "asin": [
        ("|x| <= 1", uniform(-1.0, 1.0)),
        ("1 - 2^-53 .. 1 - 2^-2", near_one),
        ("2^-30 <= |x| < 2^-1", log_uniform(-30, -1)),
    ],
    "acos": [
        ("|x| <= 1", uniform(-1.0, 1.0)),
        ("1 - 2^-53 .. 1 - 2^-2", near_one),
        ("2^-30 <= |x| < 2^-1", log_uniform(-30, -1)),
    ],
    "pow": [("0 <= x <= 100, y in {±1/2, 3/2, ±1, ±2, 3, 4, 5}", powers),
            ("2^-40 <= |x| < 2^40, whole y in -20 .. 20", powers_wide)],
    "sqrt": [("0 <= x <= 1e4", uniform(0.0, 1e4)), ("2^-40 .. 2^40", log_uniform(-40, 40))],
    "hypot": [("x, y in [-50, 50]", plane(50.0)), ("|x|, |y| in 2^-40 .. 2^40", plane_log)],
}


def arguments(name, count, seed):
    """(range label, x, y) for one function, count in all, the same for the same seed."""
    ranges = RANGES[name]
    r = random.Random("%s-%d" % (name, seed))
    out = []
    for i, (label, make) in enumerate(ranges):
        n = count // len(ranges) + (1 if i < count % len(ranges) else 0)
        for _ in range(n):
            x, y = make(r)
            if name == "sqrt":
                x = abs(x)
            out.append((label, x, y))
    return out


def reference(job):
    name, x, y = job
    v = exact(name, x, y)
    return nearest(v), v


def measure(values, name, args, jobs):
    lines = "".join("%s %s %s\n" % (name, x.hex(), (y if y is not None else 0.0).hex())
                    for _, x, y in args)
    run = subprocess.run([values], input=lines, capture_output=True, text=True, check=True)
    ours = [float.fromhex(s) for s in run.stdout.split()]
    with multiprocessing.Pool(jobs) as pool:
        refs = pool.map(reference, [(name, x, y) for _, x, y in args], chunksize=2000)
    mp.prec = PRECISION
    stats = {}
    for (label, x, y), got, (rounded, v) in zip(args, ours, refs):
        s = stats.setdefault(label, [0, 0, 0.0, None])
        s[0] += 1
        if got == rounded:
            s[1] += 1
        error = float(abs(mpf(got) - v)) / math.ulp(rounded) if rounded != 0 else 0.0
        if error > s[2]:
            s[2], s[3] = error, (x, y)
    return stats, refs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("values")
    parser.add_argument("--count", type=int, default=1000000)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--seed", type=int, default=2027)
    parser.add_argument("--table")
    parser.add_argument("--rows", type=int, default=150)
    parser.add_argument("--only", nargs="*", default=list(RANGES))
    args = parser.parse_args()

    table = []
    worst = 0.0
    print("| function | arguments | count | largest error, ulp | correctly rounded |")
    print("|---|---|---:|---:|---:|")
    for name in args.only:
        points = arguments(name, args.count, args.seed)
        stats, refs = measure(args.values, name, points, args.jobs)
        for label, (n, right, error, at) in stats.items():
            worst = max(worst, error)
            print("| %s | %s | %d | %.3f | %.4f %% |"
                  % (name, label.replace("|", "\\|"), n, error, 100.0 * right / n))
        taken = {}
        for (label, x, y), (rounded, _) in zip(points, refs):
            if taken.get(label, 0) < args.rows:
                taken[label] = taken.get(label, 0) + 1
                table.append((name, x, y if y is not None else 0.0, rounded))
        sys.stdout.flush()
    if args.table:
        with open(args.table, "w") as f:
            f.write("# Written by tools/elementary_accuracy.py --count %d --seed %d --rows %d:\n"
                    % (args.count, args.seed, args.rows))
            f.write("# function, a, b (atan2(a, b), pow(a, b), hypot(a, b); else 0), and the exact value (mpmath, "
                    "%d bits) rounded to the nearest double, as hexadecimal doubles.\n" % PRECISION)
            for name, x, y, rounded in table:
                f.write("%s\t%s\t%s\t%s\n" % (name, x.hex(), y.hex(), rounded.hex()))
    return 0 if worst < 1.0 else 1


if __name__ == "__main__":
    sys.exit(main())
