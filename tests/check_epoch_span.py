#!/usr/bin/env python3
"""Fails when the years the tool stands behind (kFirstTrustedYear..kLastTrustedYear in
include/astrekon/ephemeris.hpp) no longer follow from the committed comparison with astronomy-engine
(docs/epoch-span.tsv, from tools/peer_span/compare.js): every millennium inside must keep the
Sun, the Moon and Mercury to Neptune within kTrustedDegrees, and the millennium just outside on
each side must not (so the span is as wide as the bound allows, at a millennium's grain)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
header = (root / "include/astrekon/ephemeris.hpp").read_text()


def constant(name):
    return float(re.search(name + r" = (-?[0-9.]+);", header).group(1))


first, last = int(constant("kFirstTrustedYear")), int(constant("kLastTrustedYear"))
bound = constant("kTrustedDegrees")
rows = [line.split("\t") for line in (root / "docs/epoch-span.tsv").read_text().splitlines()
        if line and not line.startswith("#")]
names = rows[0]
held = names[names.index("sun"):names.index("pluto")]  # Pluto is not held to the bound
worst = {}
for row in rows[1:]:
    values = dict(zip(names, row))
    worst[int(values["from_year"])] = max(float(values[n]) for n in held)
failures = []
for start, value in worst.items():
    inside = start >= first and start + 999 <= last
    if inside and value > bound:
        failures.append(f"years {start}..{start + 999}: {value} degrees, above {bound}")
for outside in (first - 1000, last + 1):
    if outside in worst and worst[outside] <= bound:
        failures.append(f"years {outside}..{outside + 999} hold the bound too: widen the span")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"years {first}..{last}: within {bound} degree of astronomy-engine")
