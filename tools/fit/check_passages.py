#!/usr/bin/python3
"""Measures refitted Ceres and Vesta against the peer where their mean orbits pass the pole.

From about 2315 the mean orbits of Ceres and Vesta, which the refitted ephemeris keeps, are
inclined by more than 60 degrees, and from 2360 by more than 75: each time such an orbit passes
near the ecliptic pole its heliocentric longitude swings by up to half a turn within a day, and
the refitted series follow the swing with segments as short as a day.  The accuracy tool's
grid (a moment every 10.37 days) seldom falls inside a swing, so this script takes a moment
every 11 minutes (the time of day moving through the day) over 2360-2400 and gives the
largest errors of the apparent longitude and the declination of both bodies against the
peer (Debian's swetest with the swe-basic-data files, checked as tools/accuracy/accuracy.py
checks them), with the moment of each.

Usage: tools/fit/check_passages.py [--astrekon PATH] [--from YEAR] [--to YEAR] [--minutes N]
  --astrekon PATH  the tool to measure (default build/dev/bin/astrekon)
  --from, --to     the years measured (default 2360 to 2400, 1 January 0h TT)
  --minutes N      the step (default 11)
Needs about three minutes for the default span.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tools", "accuracy"))

import accuracy as PEER  # noqa: E402  (the accuracy tool's peer and tool handling)

BODIES = [("Ceres", "F"), ("Vesta", "I")]
CHUNK = 100000   # moments per run of the tool
PEER_RUN = 30000  # moments per run of the peer: one line each, under its limit of 36525


def january_first(year):
    """The Julian day of 1 January of a Gregorian year, 0h."""
    y = year - 1
    return 1721425.5 + 365 * y + y // 4 - y // 100 + y // 400


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--astrekon", default=os.path.join(REPO, "build", "dev", "bin",
                                                           "astrekon"))
    parser.add_argument("--from", dest="first", type=int, default=2360)
    parser.add_argument("--to", dest="last", type=int, default=2400)
    parser.add_argument("--minutes", type=int, default=11)
    arguments = parser.parse_args()
    if not 1800 <= arguments.first < arguments.last <= 2400 or arguments.minutes < 1:
        parser.error("the years must lie within 1800-2400 and the step be a whole minute or more")

    PEER.ensure_peer(False)
    step = arguments.minutes / 1440.0
    first = january_first(arguments.first) + step
    count = int((january_first(arguments.last) - first) / step)
    worst = {(body, what): (0.0, None) for body, _ in BODIES for what in ("lon", "dec")}
    for k in range(0, count, CHUNK):
        n = min(CHUNK, count - k)
        start = first + step * k
        library = PEER.library_grid(arguments.astrekon, start, arguments.minutes, n, True)
        moments = [start + step * j for j in range(n)]
        for body, letter in BODIES:
            lines = []
            for j in range(0, n, PEER_RUN):
                lines += [line for line in PEER.run_peer(
                    ["-bj%.8f" % moments[j], "-n%d" % min(PEER_RUN, n - j), "-s%.12f" % step,
                     "-edir" + PEER.EPHEMERIS_DIR, "-p" + letter, "-fJpld", "-g,", "-head"]
                ).splitlines() if line.strip()]
            if len(lines) != n:
                PEER.fail("the peer gave %d of %d moments" % (len(lines), n))
            for jd, line in zip(moments, lines):
                fields = [f.strip() for f in line.split(",")]
                if abs(float(fields[0]) - jd) > 1e-4:
                    PEER.fail("the peer's moment %s is not JD %.8f" % (fields[0], jd))
                mine = library[jd][body]
                errors = {"lon": abs(PEER.wrap_degrees(mine[0] - float(fields[2]))) * 60.0,
                          "dec": abs(mine[2] - float(fields[3])) * 60.0}
                for what, error in errors.items():
                    if error > worst[(body, what)][0]:
                        worst[(body, what)] = (error, jd)
    print("%d moments every %d minutes from %s TT" % (count, arguments.minutes,
                                                      PEER.iso_of(first)))
    for body, _ in BODIES:
        lon, dec = worst[(body, "lon")], worst[(body, "dec")]
        print("%s: longitude max %.2f' (%s TT), declination max %.2f' (%s TT)" % (
            body, lon[0], PEER.iso_of(lon[1]), dec[0], PEER.iso_of(dec[1])))


if __name__ == "__main__":
    main()
