#!/usr/bin/env python3
"""What each reference ephemeris is good to: the references measured against one another.

Three references give the positions the engine is fitted to and checked against:

  * the peer's JPL-file ephemeris: the library behind Debian's swetest (libswe, libswe-dev) with
    the data files of swe-basic-data, which cover 1800 to 2400 (swetest's default);
  * the peer's analytical ephemeris: the same library with no data files (swetest -emos), over
    JD 625000.5 to 2818000.5, about 3000 BC to AD 3000;
  * astronomy-engine 2.1.19 from npm (tools/peer_span/positions.js), over any year.

Over 1800-2400 the analytical ephemeris and astronomy-engine are measured against the JPL files
per century; over the years 0-1800 and 2400-3000 (the analytical ephemeris ends about 3000) the
analytical ephemeris against astronomy-engine per 200 years.  The moments are drawn at random,
uniformly in TT Julian days (so the time of day varies), with a fixed seed; the same moments go
to every reference.  Compared: the apparent geocentric ecliptic longitude and latitude of date
of the Sun, the Moon and Mercury to Pluto, and the declination made from them with one
obliquity for both sides (so it differs only as the positions do).  With --astrekon the
tool's default ephemeris is measured too (--tt --any-epoch): against the JPL files over
1800-2400, the analytical ephemeris over 0-1800 and 2400-3000, and astronomy-engine over
3000-4000, the same way.
Printed: markdown tables of the largest differences in arcminutes, and for each comparison
the largest over its span with a quarter, half and all of the moments, which shows whether
the sample finds the maxima.

    npm install --prefix tools/peer_span astronomy-engine@2.1.19   (once; not committed)
    tools/reference_span.py [--per-bin N] [--seed S] [--astrekon build/dev/bin/astrekon]
"""

import argparse
import csv
import ctypes
import ctypes.util
import io
import math
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BODIES = {"sun": 0, "moon": 1, "mercury": 2, "venus": 3, "mars": 4, "jupiter": 5, "saturn": 6,
          "uranus": 7, "neptune": 8, "pluto": 9}
JPL_FILES, ANALYTICAL = 2, 4  # the library's flags for its ephemeris files and its analytical one
SPEED = 256
# 1800-01-01 and 2400-01-01 (TT), a day inside the files' span at either end.
FILES_FIRST, FILES_LAST = 2378497.5, 2597640.5
# The analytical ephemeris ends at JD 2818000.5; a day inside it.
ANALYTICAL_LAST = 2817999.5
J2000 = 2451545.0


def jd_of_year(year):
    """TT Julian day of 1 January of a (proleptic Gregorian, astronomical) year, at 0h."""
    y, m, d = year - 1, 13, 1  # January as the 13th month of the year before
    a = math.floor(y / 100)
    return math.floor(365.25 * (y + 4716)) + math.floor(30.6001 * (m + 1)) + d + 2 - a + a // 4 - 1524.5


class Peer:
    def __init__(self, ephe):
        self.lib = ctypes.CDLL(ctypes.util.find_library("swe") or "libswe.so")
        self.lib.swe_calc.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_int32,
                                      ctypes.POINTER(ctypes.c_double), ctypes.c_char_p]
        self.lib.swe_set_ephe_path(ephe.encode())
        self.xx = (ctypes.c_double * 6)()
        self.err = ctypes.create_string_buffer(256)

    def calc(self, jd, body, ephemeris):
        """Longitude and latitude (degrees) from the ephemeris asked for, and no other."""
        flags = self.lib.swe_calc(jd, body, ephemeris | SPEED, self.xx, self.err)
        if flags < 0 or (flags & ephemeris) == 0:
            sys.exit("the peer cannot compute body %d at JD %.6f from ephemeris %d: %s"
                     % (body, jd, ephemeris, self.err.value.decode()))
        return self.xx[0], self.xx[1]


def engine_positions(jds):
    """astronomy-engine's longitude and latitude of every body at each moment."""
    script = os.path.join(HERE, "peer_span", "positions.js")
    out = subprocess.run(["node", script, ",".join(BODIES)], input="".join("%.9f\n" % j for j in jds),
                         check=True, capture_output=True, text=True).stdout.split("\n")
    result = []
    for line in out[:len(jds)]:
        f = [float(x) for x in line.split()[1:]]
        result.append({b: (f[2 * i], f[2 * i + 1]) for i, b in enumerate(BODIES)})
    return result


def tool_positions(tool, jds):
    """The tool's longitude and latitude of every body at each moment (TT, any epoch)."""
    out = subprocess.run([tool, "--batch", "--tt", "--any-epoch", "--no-speed", "--format", "csv",
                          "--bodies", ",".join(BODIES)], input="".join("--jd %.9f\n" % j for j in jds),
                         check=True, capture_output=True, text=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))
    if len(rows) != len(jds):
        sys.exit("reference_span.py: the tool gave %d rows for %d moments" % (len(rows), len(jds)))
    return [{b: (float(r[b + "_longitude"]), float(r[b + "_latitude"])) for b in BODIES} for r in rows]


def declination(lon, lat, jd):
    # The mean obliquity of date (IAU 1980); one value for both sides of a difference.
    t = (jd - J2000) / 36525.0
    eps = math.radians(23.439291111 - (46.815 * t + 0.00059 * t * t - 0.001813 * t ** 3) / 3600.0)
    lon, lat = math.radians(lon), math.radians(lat)
    return math.degrees(math.asin(math.sin(lat) * math.cos(eps)
                                  + math.cos(lat) * math.sin(eps) * math.sin(lon)))


def signed(x):
    return (x + 180.0) % 360.0 - 180.0


def differences(a, b, jd):
    """|difference| in longitude, latitude and declination, arcminutes."""
    return (abs(signed(a[0] - b[0])) * 60.0, abs(a[1] - b[1]) * 60.0,
            abs(declination(a[0], a[1], jd) - declination(b[0], b[1], jd)) * 60.0)


def measure(title, bins, pair, per_bin, rng):
    """Largest differences per bin, and over the span with growing shares of the moments."""
    rows, span = [], []  # span: per moment, {body: (dlon, dlat, ddec)}
    for first, last, lo, hi in bins:
        jds = [rng.uniform(lo, hi) for _ in range(per_bin)]
        diffs = pair(jds)
        worst = {b: [max(d[b][k] for d in diffs) for k in range(3)] for b in BODIES}
        rows.append((first, last, worst))
        span.append(diffs)
    print("## %s\n" % title)
    print("%d moments a bin; the largest difference, arcminutes.\n" % per_bin)
    for k, what in enumerate(("longitude", "latitude", "declination")):
        print("%s:\n" % what.capitalize())
        print("| years | " + " | ".join(b.capitalize() for b in BODIES) + " |")
        print("| --- |" + " ---: |" * len(BODIES))
        for first, last, worst in rows:
            print("| %d–%d | " % (first, last) + " | ".join("%.3f" % worst[b][k] for b in BODIES) + " |")
        print()
    print("The largest over the span with a quarter, a half and all of the moments of each bin")
    print("(longitude / declination):\n")
    print("| moments | " + " | ".join(b.capitalize() for b in BODIES) + " |")
    print("| ---: |" + " ---: |" * len(BODIES))
    for share in (4, 2, 1):
        n = per_bin // share
        cells = []
        for b in BODIES:
            lon = max(d[b][0] for diffs in span for d in diffs[:n])
            dec = max(d[b][2] for diffs in span for d in diffs[:n])
            cells.append("%.3f / %.3f" % (lon, dec))
        print("| %d | " % (n * len(bins)) + " | ".join(cells) + " |")
    print()
    sys.stdout.flush()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--per-bin", type=int, default=4000, help="moments in each bin (default 4000)")
    ap.add_argument("--seed", type=int, default=29)
    ap.add_argument("--ephe", default="/usr/share/libswe/ephe")
    ap.add_argument("--astrekon", help="the tool to measure as well (its default ephemeris)")
    args = ap.parse_args()
    if args.per_bin < 4 or args.per_bin > 1000000:
        ap.error("--per-bin must be 4 to 1000000")
    peer = Peer(args.ephe)
    rng = random.Random(args.seed)

    def calc_all(jd, ephemeris):
        return {b: peer.calc(jd, n, ephemeris) for b, n in BODIES.items()}

    def analytical_vs_files(jds):
        return [{b: differences(a[b], f[b], jd) for b in BODIES}
                for jd, a, f in ((jd, calc_all(jd, ANALYTICAL), calc_all(jd, JPL_FILES)) for jd in jds)]

    def engine_vs_files(jds):
        return [{b: differences(e[b], f[b], jd) for b in BODIES}
                for jd, e, f in zip(jds, engine_positions(jds), (calc_all(jd, JPL_FILES) for jd in jds))]

    def analytical_vs_engine(jds):
        return [{b: differences(a[b], e[b], jd) for b in BODIES}
                for jd, e, a in zip(jds, engine_positions(jds), (calc_all(jd, ANALYTICAL) for jd in jds))]

    inside = [(y, y + 99, max(jd_of_year(y), FILES_FIRST), min(jd_of_year(y + 100), FILES_LAST))
              for y in range(1800, 2400, 100)]
    outside = [(y, y + 199, jd_of_year(y), min(jd_of_year(y + 200), ANALYTICAL_LAST))
               for y in list(range(0, 1800, 200)) + list(range(2400, 3000, 200))]
    print("<!-- Made by tools/reference_span.py --per-bin %d --seed %d -->\n" % (args.per_bin, args.seed))
    measure("The analytical ephemeris against the JPL files, 1800–2400", inside,
            analytical_vs_files, args.per_bin, rng)
    measure("astronomy-engine against the JPL files, 1800–2400", inside,
            engine_vs_files, args.per_bin, rng)
    measure("The analytical ephemeris against astronomy-engine, 0–1800 and 2400–3000", outside,
            analytical_vs_engine, args.per_bin, rng)

    if not args.astrekon:
        return

    def tool_vs(reference):
        def pair(jds):
            if reference == "engine":
                refs = engine_positions(jds)
            else:
                refs = [calc_all(jd, reference) for jd in jds]
            return [{b: differences(t[b], r[b], jd) for b in BODIES}
                    for jd, t, r in zip(jds, tool_positions(args.astrekon, jds), refs)]
        return pair

    late = [(y, y + 199, jd_of_year(y), jd_of_year(y + 200)) for y in range(3000, 4000, 200)]
    measure("The tool against the JPL files, 1800–2400", inside, tool_vs(JPL_FILES), args.per_bin, rng)
    measure("The tool against the analytical ephemeris, 0–1800 and 2400–3000", outside,
            tool_vs(ANALYTICAL), args.per_bin, rng)
    measure("The tool against astronomy-engine, 3000–4000", late, tool_vs("engine"), args.per_bin, rng)


if __name__ == "__main__":
    main()
