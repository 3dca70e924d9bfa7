#!/usr/bin/env python3
"""Finds reference moments of events with an independent high-precision ephemeris.

Runs Debian's swetest (package swe-basic-data / libswe, with its data files) through its
command line only, and writes tests/data/peer_events.tsv:

  * the Sun's ingresses into Aries, Cancer, Libra and Capricorn (equinoxes and solstices) of
    1990, 2024, 2025 and 2026;
  * the lunar phases of 2024 (the Moon's apparent longitude minus the Sun's crossing 0, 90,
    180 and 270 degrees) and the Moon's node crossings of 2024 (its latitude crossing 0);
  * Mercury's stations of 2024 (its speed in longitude changing sign).

Each moment is bracketed from a table of apparent geocentric longitudes (or speeds) that one
swetest run prints at a fixed step, then bisected, one swetest run per point, to 1e-6 day.
All times are Julian days in TT (swetest reads -bj as TT).

    tools/peer_events.py [--swetest PATH] [--ephe DIR] [-o FILE]
"""

import argparse
import datetime
import os
import subprocess
import sys

RESOLUTION = 1e-6  # days


class Peer:
    def __init__(self, exe, ephe):
        self.exe = exe
        self.ephe = ephe

    def run(self, args):
        out = subprocess.run([self.exe, f"-edir{self.ephe}", "-head"] + args, check=True,
                             capture_output=True, text=True).stdout
        return [line.split() for line in out.splitlines() if line.strip()]

    def version(self):
        out = subprocess.run([self.exe, f"-edir{self.ephe}", "-bj2451545", "-p0"],
                             check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            if "version" in line:
                return line.split("version")[1].strip()
        return "unknown"

    def table(self, bodies, fmt, start, step, count):
        """Rows of values: for each step, one float per body (the first field after the JD)."""
        rows = self.run([f"-bj{start:.9f}", f"-p{bodies}", f"-fJ{fmt}", f"-n{count}",
                         f"-s{step}"])
        per = len(bodies)
        out = []
        for k in range(count):
            out.append([float(rows[k * per + i][1]) for i in range(per)])
        return out

    def at(self, bodies, fmt, jd):
        return [float(r[1]) for r in self.run([f"-bj{jd:.9f}", f"-p{bodies}", f"-fJ{fmt}"])]


def signed(x):
    return (x + 180.0) % 360.0 - 180.0


def bisect(f, a, b):
    """The moment in [a, b] where f turns from negative to non-negative."""
    while b - a > RESOLUTION:
        m = (a + b) / 2.0
        if f(m) >= 0.0:
            b = m
        else:
            a = m
    return (a + b) / 2.0


def crossings(values, start, step, target, f):
    """Brackets of the samples where value - target turns from negative to non-negative."""
    found = []
    for k in range(len(values) - 1):
        g0 = signed(values[k] - target)
        g1 = signed(values[k + 1] - target)
        if g0 < 0.0 <= g1 and g1 - g0 < 90.0:
            a = start + k * step
            found.append(bisect(f, a, a + step))
    return found


def jd_of(year, month=1, day=1):
    d = datetime.date(year, month, day).toordinal() - datetime.date(2000, 1, 1).toordinal()
    return 2451544.5 + d


def iso(jd):
    base = datetime.datetime(2000, 1, 1, 12)
    return (base + datetime.timedelta(days=jd - 2451545.0)).strftime("%Y-%m-%dT%H:%M:%S")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--swetest", default="swetest")
    ap.add_argument("--ephe", default="/usr/share/libswe/ephe")
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("-o", default=os.path.normpath(os.path.join(here, "..", "tests", "data", "peer_events.tsv")))
    args = ap.parse_args()
    peer = Peer(args.swetest, args.ephe)
    rows = []

    names = {0.0: "Aries", 90.0: "Cancer", 180.0: "Libra", 270.0: "Capricorn"}
    for year in (1990, 2024, 2025, 2026):
        start, step = jd_of(year), 1.0
        sun = [v[0] for v in peer.table("0", "l", start, step, 367)]
        for edge, sign in names.items():
            f = lambda jd, e=edge: signed(peer.at("0", "l", jd)[0] - e)
            for t in crossings(sun, start, step, edge, f):
                if jd_of(year) <= t < jd_of(year + 1):
                    rows.append(("ingress", "Sun", sign, t))

    start, step = jd_of(2024), 0.25
    pairs = peer.table("01", "l", start, step, 4 * 367)
    elong = [m - s for s, m in pairs]
    for edge, kind in ((0.0, "new moon"), (90.0, "first quarter"), (180.0, "full moon"),
                       (270.0, "last quarter")):
        def f(jd, e=edge):
            s, m = peer.at("01", "l", jd)
            return signed(m - s - e)
        for t in crossings(elong, start, step, edge, f):
            if t < jd_of(2025):
                rows.append((kind, "Moon", "", t))

    latitude = [v[0] for v in peer.table("1", "b", start, step, 4 * 367)]
    for sense, kind in ((1.0, "ascending node"), (-1.0, "descending node")):
        def f(jd, s=sense):
            return s * peer.at("1", "b", jd)[0]
        for t in crossings([sense * b for b in latitude], start, step, 0.0, f):
            if t < jd_of(2025):
                rows.append((kind, "Moon", "", t))

    start, step = jd_of(2024), 1.0
    speed = [v[0] for v in peer.table("2", "s", start, step, 367)]
    for k in range(len(speed) - 1):
        if (speed[k] < 0.0) != (speed[k + 1] < 0.0):
            turning_back = speed[k] >= 0.0
            a = start + k * step
            sgn = -1.0 if turning_back else 1.0
            t = bisect(lambda jd: sgn * peer.at("2", "s", jd)[0], a, a + step)
            rows.append(("station retrograde" if turning_back else "station direct", "Mercury",
                         "", t))

    rows.sort(key=lambda r: r[3])
    with open(args.o, "w") as out:
        out.write("# Reference moments of events, Julian days (TT), from an independent ephemeris:\n")
        out.write(f"# swetest {peer.version()} (Debian) with the data files in {args.ephe},\n")
        out.write("# apparent geocentric ecliptic longitudes and latitudes of date (its defaults)\n")
        out.write("# and speeds,\n")
        out.write("# bracketed from tables at a fixed step and bisected to 1e-6 day, by\n")
        out.write(f"# tools/peer_events.py on {datetime.date.today().isoformat()}.\n")
        out.write("# kind\tbody\tsign\tjd_tt\ttt\n")
        for kind, body, sign, t in rows:
            out.write(f"{kind}\t{body}\t{sign or '-'}\t{t:.6f}\t{iso(t)}\n")
    print(f"{len(rows)} events written to {args.o}", file=sys.stderr)


if __name__ == "__main__":
    main()
