#!/usr/bin/env python3
"""Finds reference moments of events with an independent high-precision ephemeris.

Calls the library behind Debian's swetest (libswe, from libswe-dev, with the data files of
swe-basic-data, which cover 1800 to 2400) through ctypes, and finds, over each span asked for:

  * the Sun's ingresses into every sign (its apparent longitude crossing a multiple of 30);
  * the lunar phases (the Moon's apparent longitude minus the Sun's crossing 0, 90, 180 and
    270 degrees) and the Moon's node crossings (its latitude crossing 0);
  * the stations of Mercury, Venus, Mars, Jupiter and Saturn (the speed in longitude changing
    sign), and with --all-bodies those of Uranus, Neptune, Pluto, Chiron, Ceres, Pallas, Juno
    and Vesta too.

Apparent geocentric ecliptic longitudes and latitudes of date and their speeds, the library's
defaults.  Each moment is bracketed from samples at a fixed step (the Sun and the stations a
day, the Moon a quarter of a day: no two events of a kind fall within one) and bisected to
1e-7 day.  All times are Julian days in TT.

The spans: by default the years of tests/data/peer_events.tsv (1990, 2024 to 2026 and 24 years
drawn at random, with a fixed seed, from 1800 to 2199), written there; with --from/--to one
span of years, written to -o (for the accuracy over 1800-2200 in docs/events-accuracy.md).

    tools/peer_events.py [--ephe DIR] [--from YEAR --to YEAR -o FILE] [--all-bodies]
"""

import argparse
import ctypes
import ctypes.util
import datetime
import os
import random
import sys

RESOLUTION = 1e-7  # days
FLAGS = 2 | 256  # the library's own ephemeris files, with speeds
SUN, MOON = 0, 1
PLANETS = {"Mercury": 2, "Venus": 3, "Mars": 4, "Jupiter": 5, "Saturn": 6}
# The library's numbers of the other bodies whose stations --all-bodies adds.
OTHER_BODIES = {"Uranus": 7, "Neptune": 8, "Pluto": 9, "Chiron": 15, "Ceres": 17, "Pallas": 18,
                "Juno": 19, "Vesta": 20}
SIGNS = ["Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio",
         "Sagittarius", "Capricorn", "Aquarius", "Pisces"]
PHASES = ["new moon", "first quarter", "full moon", "last quarter"]
FIXED_YEARS = [1990, 2024, 2025, 2026]
RANDOM_YEARS = 24
SEED = 19
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "tests", "data", "peer_events.tsv"))


class Peer:
    def __init__(self, ephe):
        path = ctypes.util.find_library("swe") or "libswe.so"
        self.lib = ctypes.CDLL(path)
        self.lib.swe_calc.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_int32,
                                      ctypes.POINTER(ctypes.c_double), ctypes.c_char_p]
        self.lib.swe_version.argtypes = [ctypes.c_char_p]
        self.lib.swe_version.restype = ctypes.c_char_p
        self.lib.swe_set_ephe_path(ephe.encode())
        self.ephe = ephe
        self.xx = (ctypes.c_double * 6)()
        self.err = ctypes.create_string_buffer(256)

    def version(self):
        buf = ctypes.create_string_buffer(256)
        return self.lib.swe_version(buf).decode()

    def calc(self, jd, body):
        """Longitude, latitude (degrees) and speed in longitude (degrees a day)."""
        flags = self.lib.swe_calc(jd, body, FLAGS, self.xx, self.err)
        if flags < 0 or (flags & 2) == 0:
            sys.exit("the peer cannot compute body %d at JD %.6f: %s" % (body, jd,
                                                                         self.err.value.decode()))
        return self.xx[0], self.xx[1], self.xx[3]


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


def grid_crossings(value, start, end, step, grid):
    """(moment, index of the grid line) where value(t), increasing, crosses a multiple of grid."""
    out = []
    n = int((end - start) / step) + 1
    a, va = start, value(start)
    for k in range(1, n + 1):
        b = min(start + k * step, end)
        vb = value(b)
        edge = (va // grid + 1) * grid
        while edge <= va + signed(vb - va):
            t = bisect(lambda x, e=edge: signed(value(x) - e), a, b)
            out.append((t, int(round(edge / grid)) % int(round(360.0 / grid))))
            edge += grid
        a, va = b, vb
    return out


def sign_changes(value, start, end, step):
    """(moment, True when value turns negative) where value(t) changes sign."""
    out = []
    n = int((end - start) / step) + 1
    a, va = start, value(start)
    for k in range(1, n + 1):
        b = min(start + k * step, end)
        vb = value(b)
        if (va < 0.0) != (vb < 0.0):
            sense = -1.0 if va >= 0.0 else 1.0
            out.append((bisect(lambda x: sense * value(x), a, b), va >= 0.0))
        a, va = b, vb
    return out


def events(peer, start, end, stations=PLANETS):
    """The reference events from start to end (Julian days, TT), as (kind, body, sign, jd), with
    the stations of the bodies named in `stations` (name: the library's number)."""
    rows = []
    for t, sign in grid_crossings(lambda x: peer.calc(x, SUN)[0], start, end, 1.0, 30.0):
        rows.append(("ingress", "Sun", SIGNS[sign], t))

    def elongation(x):
        return peer.calc(x, MOON)[0] - peer.calc(x, SUN)[0]
    for t, quarter in grid_crossings(elongation, start, end, 0.25, 90.0):
        rows.append((PHASES[quarter], "Moon", "", t))
    for t, south in sign_changes(lambda x: peer.calc(x, MOON)[1], start, end, 0.25):
        rows.append(("descending node" if south else "ascending node", "Moon", "", t))
    for name, body in stations.items():
        for t, back in sign_changes(lambda x, b=body: peer.calc(x, b)[2], start, end, 1.0):
            rows.append(("station retrograde" if back else "station direct", name, "", t))
    return [r for r in rows if start <= r[3] < end]


def jd_of(year):
    d = datetime.date(year, 1, 1).toordinal() - datetime.date(2000, 1, 1).toordinal()
    return 2451544.5 + d


def iso(jd):
    base = datetime.datetime(2000, 1, 1, 12)
    return (base + datetime.timedelta(days=jd - 2451545.0)).strftime("%Y-%m-%dT%H:%M:%S")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--ephe", default="/usr/share/libswe/ephe")
    ap.add_argument("--from", dest="first", type=int, help="first year of one span")
    ap.add_argument("--to", type=int, help="the year after the span")
    ap.add_argument("-o", default=DEFAULT_OUT)
    ap.add_argument("--all-bodies", action="store_true",
                    help="the stations of Uranus to Pluto, Chiron and the asteroids as well")
    args = ap.parse_args()
    peer = Peer(args.ephe)
    if args.first is not None:
        spans = [(args.first, args.to)]
    else:
        rng = random.Random(SEED)
        drawn = set()
        while len(drawn) < RANDOM_YEARS:
            y = rng.randrange(1800, 2200)
            if y not in FIXED_YEARS:
                drawn.add(y)
        spans = [(y, y + 1) for y in sorted(set(FIXED_YEARS) | drawn)]
    # The data files begin at 1800 January 1, and the light time reaches a little before.
    spans = [(max(jd_of(first), jd_of(1800) + 1.0), jd_of(last), first, last) for first, last in spans]
    stations = {**PLANETS, **OTHER_BODIES} if args.all_bodies else PLANETS
    rows = []
    for start, end, _, _ in spans:
        rows += events(peer, start, end, stations)
    rows.sort(key=lambda r: r[3])
    with open(args.o, "w", encoding="utf-8") as out:
        out.write("# Reference moments of events, Julian days (TT), from an independent ephemeris:\n")
        out.write(f"# the library of swetest {peer.version()} (Debian's libswe) with the data files\n")
        out.write(f"# in {args.ephe}: apparent geocentric ecliptic longitudes, latitudes and speeds\n")
        bodies = "Mercury to\n# Vesta" if args.all_bodies else "Mercury to\n# Saturn"
        out.write(f"# of date; every Sun ingress, lunar phase, node crossing and station of {bodies}")
        out.write(" in each span below, bracketed at a fixed step and bisected to 1e-7 day,\n")
        out.write(f"# by tools/peer_events.py on {datetime.date.today().isoformat()}.\n")
        for start, end, first, last in spans:
            out.write(f"# span\t{start:.1f}\t{end:.1f}\t{first}..{last - 1}\n")
        out.write("# kind\tbody\tsign\tjd_tt\ttt\n")
        for kind, body, sign, t in rows:
            out.write(f"{kind}\t{body}\t{sign or '-'}\t{t:.7f}\t{iso(t)}\n")
    print(f"{len(rows)} events in {len(spans)} spans written to {args.o}", file=sys.stderr)


if __name__ == "__main__":
    main()
