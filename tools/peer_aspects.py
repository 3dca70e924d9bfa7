#!/usr/bin/env python3
"""Finds reference moments of exact aspects and of returns with an independent ephemeris.

Calls the library behind Debian's swetest (libswe, from libswe-dev, with the data files of
swe-basic-data, which cover 1800 to 2400) through ctypes, as tools/peer_events.py does, and
finds, in years drawn at random (with a fixed seed) from 1800 to 2199 and in 2024:

  * every exact major aspect (conjunction, sextile, square, trine, opposition) between two of
    the Sun and Mercury to Pluto: the difference of their apparent longitudes crossing 0, +-60,
    +-90, +-120 or 180 degrees;
  * in the first four of those years, the same for the Moon with the Sun, Mars and Saturn;
  * the Sun's returns to three longitudes drawn at random each year (solar returns), and in the
    first four years the Moon's returns to three such longitudes (lunar returns).

Apparent geocentric ecliptic longitudes of date and their speeds, the library's defaults.  Each
moment is bracketed from samples at a fixed step (a day, a quarter of a day with the Moon) and
bisected to 1e-7 day; a pair whose difference turns within a step between two crossings of one
angle may lose both, which only leaves the reference shorter.  All times are Julian days in TT.
Each row carries the relative speed of the two bodies at the moment (degrees a day), from which
the test turns the position errors into a timing tolerance.

    tools/peer_aspects.py [--ephe DIR] [-o FILE]     (writes tests/data/peer_aspects.tsv)
"""

import argparse
import datetime
import os
import random
import sys

from peer_events import Peer, bisect, iso, jd_of, signed

BODIES = {"Sun": 0, "Moon": 1, "Mercury": 2, "Venus": 3, "Mars": 4, "Jupiter": 5,
          "Saturn": 6, "Uranus": 7, "Neptune": 8, "Pluto": 9}
PLANETS = ["Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"]
MOON_PAIRS = [("Sun", "Moon"), ("Moon", "Mars"), ("Moon", "Saturn")]
ASPECTS = {"conjunction": 0.0, "sextile": 60.0, "square": 90.0, "trine": 120.0,
           "opposition": 180.0}
YEARS = 16
MOON_YEARS = 4
SEED = 22
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "tests", "data", "peer_aspects.tsv"))


def targets():
    """(aspect, value of the difference) for every exact major aspect."""
    out = []
    for name, angle in ASPECTS.items():
        out.append((name, angle))
        if angle not in (0.0, 180.0):
            out.append((name, -angle))
    return out


def crossings(value, speed, start, end, step, aims):
    """(moment, label, speed) where value(t) crosses each aim (label, degrees)."""
    out = []
    n = int((end - start) / step) + 1
    a, va = start, value(start)
    for k in range(1, n + 1):
        b = min(start + k * step, end)
        vb = value(b)
        if abs(signed(vb - va)) < 90.0:
            for label, aim in aims:
                da, db = signed(va - aim), signed(vb - aim)
                if (da < 0.0) != (db < 0.0) and abs(da - db) < 180.0:
                    sense = 1.0 if da < 0.0 else -1.0
                    t = bisect(lambda x, m=aim, s=sense: s * signed(value(x) - m), a, b)
                    out.append((t, label, speed(t)))
        a, va = b, vb
    return out


def pair_rows(peer, first, second, start, end, step):
    b1, b2 = BODIES[first], BODIES[second]
    found = crossings(lambda x: peer.calc(x, b2)[0] - peer.calc(x, b1)[0],
                      lambda x: peer.calc(x, b2)[2] - peer.calc(x, b1)[2],
                      start, end, step, targets())
    return [("aspect", first, second, aspect, t, v, 0.0) for t, aspect, v in found]


def return_rows(peer, body, longitude, start, end, step):
    b = BODIES[body]
    found = crossings(lambda x: peer.calc(x, b)[0], lambda x: peer.calc(x, b)[2], start, end,
                      step, [("conjunction", longitude)])
    kind = "solar return" if body == "Sun" else "lunar return"
    return [(kind, body, body, aspect, t, v, longitude) for t, aspect, v in found]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--ephe", default="/usr/share/libswe/ephe")
    ap.add_argument("-o", default=DEFAULT_OUT)
    args = ap.parse_args()
    peer = Peer(args.ephe)
    rng = random.Random(SEED)
    years = [2024]
    while len(years) < YEARS + 1:
        y = rng.randrange(1800, 2200)
        if y not in years:
            years.append(y)
    rows = []
    spans = []
    for i, year in enumerate(years):
        # The data files begin at 1800 January 1, and the light time reaches a little before.
        start, end = max(jd_of(year), jd_of(1800) + 1.0), jd_of(year + 1)
        with_moon = i < MOON_YEARS
        spans.append((start, end, year, with_moon))
        for a in range(len(PLANETS)):
            for b in range(a + 1, len(PLANETS)):
                rows += pair_rows(peer, PLANETS[a], PLANETS[b], start, end, 1.0)
        for _ in range(3):
            rows += return_rows(peer, "Sun", round(rng.uniform(0.0, 360.0), 4), start, end, 1.0)
        if with_moon:
            for first, second in MOON_PAIRS:
                rows += pair_rows(peer, first, second, start, end, 0.25)
            for _ in range(3):
                rows += return_rows(peer, "Moon", round(rng.uniform(0.0, 360.0), 4), start, end,
                                    0.25)
    rows = [r for r in rows if any(s <= r[4] < e for s, e, _, _ in spans)]
    rows.sort(key=lambda r: r[4])
    with open(args.o, "w", encoding="utf-8") as out:
        out.write("# Reference moments of exact aspects and returns, Julian days (TT), from an\n")
        out.write(f"# independent ephemeris: the library of swetest {peer.version()} (Debian's\n")
        out.write(f"# libswe) with the data files in {args.ephe}: apparent geocentric ecliptic\n")
        out.write("# longitudes of date and their speeds; every exact major aspect of two of the\n")
        out.write("# Sun and Mercury to Pluto, of the Moon with the Sun, Mars and Saturn (spans\n")
        out.write("# marked moon), and the returns of the Sun (and the Moon) to the longitudes\n")
        out.write("# given, bracketed at a fixed step and bisected to 1e-7 day, by\n")
        out.write(f"# tools/peer_aspects.py on {datetime.date.today().isoformat()}.\n")
        for start, end, year, with_moon in sorted(spans):
            out.write(f"# span\t{start:.1f}\t{end:.1f}\t{year}{' moon' if with_moon else ''}\n")
        out.write("# kind\tbody\tother\taspect\tjd_tt\trelative_speed\tnatal_longitude\ttt\n")
        for kind, first, second, aspect, t, v, natal in rows:
            out.write(f"{kind}\t{first}\t{second}\t{aspect}\t{t:.7f}\t{v:.6f}\t{natal:.4f}\t"
                      f"{iso(t)}\n")
    print(f"{len(rows)} moments in {len(spans)} years written to {args.o}", file=sys.stderr)


if __name__ == "__main__":
    main()
