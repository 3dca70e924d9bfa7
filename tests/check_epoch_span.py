#!/usr/bin/env python3
"""Fails when the years the tool stands behind (kFirstTrustedYear..kLastTrustedYear in
include/astrekon/ephemeris.hpp) no longer follow from the committed dense measurement of the
default ephemeris against the references (docs/accuracy/dense-default.tsv, from
tools/reference_span.py): they must be the widest run of whole centuries about 1800-2400 in which
every body the tool shows at every epoch, the Sun, the Moon and Mercury to Pluto, stays within
kTrustedArcminutes of the reference in longitude and in declination.  (Chiron and the asteroids
are unavailable outside 1800-2400 and held there by tests/accuracy_test.cpp.)  It also fails when
the fitted tables (data/refitted-*.tsv) are not those the measurement was made of."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
header = (root / "include/astrekon/ephemeris.hpp").read_text()
sys.path.insert(0, str(root / "tools"))
from reference_span import fitted_tables_digest  # noqa: E402  (one digest for both)


def constant(name):
    return float(re.search(name + r" = (-?[0-9.]+);", header).group(1))


first, last = int(constant("kFirstTrustedYear")), int(constant("kLastTrustedYear"))
bound = constant("kTrustedArcminutes")
HELD = {"sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune", "pluto"}
text = (root / "docs/accuracy/dense-default.tsv").read_text()
measured = re.search(r"^# Fitted tables: ([0-9a-f]+)", text, re.M)
if not measured or measured.group(1) != fitted_tables_digest(str(root)):
    print("docs/accuracy/dense-default.tsv was measured on other fitted tables than data/refitted-*.tsv:"
          " measure again (its header says how) and follow the figures in the docs")
    sys.exit(1)
lines = [line.split("\t") for line in text.splitlines() if line and not line.startswith("#")]
names = lines[0]
worst = {}  # the first year of a century: (the largest difference, body, quantity)
for cells in lines[1:]:
    row = dict(zip(names, cells))
    if row["body"] not in HELD or row["quantity"] not in ("longitude", "declination"):
        continue
    value = max(float(row["random"]), float(row["dense"]) if row["dense"] != "-" else 0.0)
    start = int(row["from_year"])
    if value > worst.get(start, (-1.0,))[0]:
        worst[start] = (value, row["body"], row["quantity"])
lo = hi = 1800
while lo - 100 in worst and worst[lo - 100][0] <= bound:
    lo -= 100
while hi in worst and worst[hi][0] <= bound:
    hi += 100
failures = [f"years {s}..{s + 99}: {v:.3f}' ({b}'s {q}), above {bound}'"
            for s, (v, b, q) in sorted(worst.items()) if first <= s <= last and v > bound]
if (first, last) != (lo, hi - 1):
    failures.append(f"the measurement holds the years {lo}..{hi - 1}; the header says {first}..{last}")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"years {first}..{last}: every body within {bound}' of the reference")
