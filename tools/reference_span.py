#!/usr/bin/env python3
"""What each reference ephemeris is good to, and the tool against them, densely sampled.

Three references give the positions the engine is fitted to and checked against:

  * the peer's JPL-file ephemeris: the library behind Debian's swetest (libswe, libswe-dev) with
    the data files of swe-basic-data, which cover 1800 to 2400 (swetest's default);
  * the peer's analytical ephemeris: the same library with no data files (swetest -emos), over
    JD 625000.5 to 2818000.5, about 3000 BC to AD 3000;
  * astronomy-engine 2.1.19 from npm (tools/peer_span/positions.js), over any year.

Over 1800-2400 the analytical ephemeris and astronomy-engine are measured against the JPL files
per century; over the years 0-1800 and 2400-3000 (the analytical ephemeris ends about 3000) the
analytical ephemeris against astronomy-engine per 200 years.  With --astrekon the tool is
measured (--tt --any-epoch, its default ephemeris or with --as-written the written one) per
century against the JPL files over 1800-2400 (Chiron and the asteroids too), the analytical
ephemeris over 0-1800 and 2400-3000 and astronomy-engine over 3000-4000; --skip-references
leaves the references' own comparisons out.

Compared: the apparent geocentric ecliptic longitude and latitude of date, and the declination
of date, each side's own (the peer's equatorial place, the tool's declination column,
astronomy-engine's vector turned to the true equator of date).  The moments are drawn at random,
uniformly in TT Julian days (so the time of day varies), from a fixed seed; both sides of a
comparison get the same moments.  Where a maximum hides between random moments, more are
drawn: for the tool, at every conjunction of Mercury and of Venus with the Sun in the bin
(found from the tool's own longitudes a day apart), --near moments within 0.01 day of it, as
many within 0.1 day and as many within 3 days, for that body alone; and in 2300-2400, where the
mean orbits of Ceres and Vesta pass near the ecliptic pole and their longitudes swing within a
day, --passages random moments for those two alone.
Printed: markdown tables of the largest differences in arcminutes per bin; for each comparison
the largest over its span with a quarter, half and all of the random moments, which shows
whether the sample finds the maxima, and the largest over the moments drawn densely; then per
century the largest of any of the Sun, the Moon and Mercury to Pluto.  --maxima FILE
also writes the tool's maxima (per century, body and quantity, with the moment) as TSV.
The bins run on --jobs processes.

    npm install --prefix tools/peer_span astronomy-engine@2.1.19   (once; not committed)
    tools/reference_span.py [--per-bin N] [--seed S] [--jobs J]
        [--astrekon build/dev/bin/astrekon [--as-written] [--skip-references] [--near N]
         [--years FIRST-LAST] [--maxima FILE]]
"""

import argparse
import csv
import ctypes
import ctypes.util
import glob
import hashlib
import io
import math
import multiprocessing
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PLANETS = {"sun": 0, "moon": 1, "mercury": 2, "venus": 3, "mars": 4, "jupiter": 5, "saturn": 6,
           "uranus": 7, "neptune": 8, "pluto": 9}
# The peer's numbers of Chiron and the asteroids, in its files over 1800-2400 only.
MINOR = {"chiron": 15, "ceres": 17, "pallas": 18, "juno": 19, "vesta": 20}
NUMBERS = {**PLANETS, **MINOR}
QUANTITIES = ("longitude", "latitude", "declination")
JPL_FILES, ANALYTICAL = 2, 4  # the library's flags for its ephemeris files and its analytical one
SPEED, EQUATORIAL = 256, 2048
ENGINE = "engine"  # astronomy-engine as the reference
REFERENCE_NAMES = {JPL_FILES: "jpl-files", ANALYTICAL: "analytical", ENGINE: "astronomy-engine"}
# 1800-01-01 and 2400-01-01 (TT), a day inside the files' span at either end.
FILES_FIRST, FILES_LAST = 2378497.5, 2597640.5
# The analytical ephemeris ends at JD 2818000.5; a day inside it.
ANALYTICAL_LAST = 2817999.5
NEAR_HALF_WIDTHS = (0.01, 0.1, 3.0)  # days either side of a conjunction the extra moments fill
OPTIONS = None  # the parsed arguments, for the worker processes
_PEER = None


def fitted_tables_digest(root=ROOT):
    """The SHA-256 of the default ephemeris's fitted tables (data/refitted-*.tsv, names and
    contents in order of name), written with the maxima so that a refit without a new
    measurement is caught (tests/check_epoch_span.py)."""
    digest = hashlib.sha256()
    for path in sorted(glob.glob(os.path.join(root, "data", "refitted-*.tsv"))):
        digest.update(os.path.basename(path).encode() + b"\0")
        with open(path, "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()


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

    def _call(self, jd, body, flags, ephemeris):
        got = self.lib.swe_calc(jd, body, flags, self.xx, self.err)
        if got < 0 or (got & ephemeris) == 0:
            sys.exit("the peer cannot compute body %d at JD %.6f from ephemeris %d: %s"
                     % (body, jd, ephemeris, self.err.value.decode()))
        return self.xx[0], self.xx[1]

    def calc(self, jd, body, ephemeris):
        """Longitude, latitude and declination of date (degrees) from the ephemeris asked for,
        and no other (a silent fall-back to another ephemeris is refused)."""
        lon, lat = self._call(jd, body, ephemeris | SPEED, ephemeris)
        return lon, lat, self._call(jd, body, ephemeris | SPEED | EQUATORIAL, ephemeris)[1]


def peer():
    global _PEER
    if _PEER is None:
        _PEER = Peer(OPTIONS.ephe)
    return _PEER


def engine_positions(jds, bodies):
    """astronomy-engine's longitude, latitude and declination of the bodies at each moment."""
    script = os.path.join(HERE, "peer_span", "positions.js")
    out = subprocess.run(["node", script, ",".join(bodies)], input="".join("%.9f\n" % j for j in jds),
                         check=True, capture_output=True, text=True).stdout.split("\n")
    result = []
    for line in out[:len(jds)]:
        f = [float(x) for x in line.split()[1:]]
        result.append({b: tuple(f[3 * i:3 * i + 3]) for i, b in enumerate(bodies)})
    return result


def tool_positions(jds, bodies):
    """The tool's longitude, latitude and declination of the bodies at each moment (TT)."""
    command = [OPTIONS.astrekon, "--batch", "--tt", "--any-epoch", "--no-speed", "--format", "csv",
               "--bodies", ",".join(bodies)] + (["--as-written"] if OPTIONS.as_written else [])
    out = subprocess.run(command, input="".join("--jd %.9f\n" % j for j in jds),
                         check=True, capture_output=True, text=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))
    if len(rows) != len(jds):
        sys.exit("reference_span.py: the tool gave %d rows for %d moments" % (len(rows), len(jds)))
    return [{b: tuple(float(r[b + "_" + q]) for q in QUANTITIES) for b in bodies} for r in rows]


def positions(source, jds, bodies):
    if source == "tool":
        return tool_positions(jds, bodies)
    if source == ENGINE:
        return engine_positions(jds, bodies)
    return [{b: peer().calc(jd, NUMBERS[b], source) for b in bodies} for jd in jds]


def signed(x):
    return (x + 180.0) % 360.0 - 180.0


def differences(a, b):
    """|difference| in longitude, latitude and declination, arcminutes."""
    return (abs(signed(a[0] - b[0])) * 60.0, abs(a[1] - b[1]) * 60.0, abs(a[2] - b[2]) * 60.0)


def compare(sides, jds, bodies):
    """Per moment, {body: (dlon, dlat, ddec)} of the two sources."""
    one, other = (positions(s, jds, bodies) for s in sides)
    return [{b: differences(p[b], q[b]) for b in bodies} for p, q in zip(one, other)]


def conjunctions(lo, hi, body):
    """The moments (TT JD) in [lo, hi) where the tool's longitudes of the body and of the Sun
    meet, found a day apart and placed by linear interpolation."""
    jds = [lo + k for k in range(int(hi - lo) + 2)]
    days = tool_positions(jds, ["sun", body])
    gaps = [signed(d[body][0] - d["sun"][0]) for d in days]
    found = []
    for k in range(len(jds) - 1):
        a, b = gaps[k], gaps[k + 1]
        if a * b <= 0 and abs(a - b) < 10 and a != b:
            t = jds[k] + a / (a - b)
            if lo <= t < hi:
                found.append(t)
    return found


def run_bin(task):
    """One bin of one comparison: its random moments' differences, and {body: (largest
    differences, moments)} over the moments drawn densely where a maximum hides (an empty dict
    if none are sought): Mercury and Venus near their conjunctions with the Sun, Ceres and Vesta
    in 2300-2400."""
    key, sides, bodies, (first, last, lo, hi), per_bin, near = task
    rng = random.Random("%d %s %d" % (OPTIONS.seed, key, first))
    jds = [rng.uniform(lo, hi) for _ in range(per_bin)]
    diffs = compare(sides, jds, bodies)
    dense = {}
    for body in ("mercury", "venus"):
        if near == 0 or body not in bodies:
            continue
        moments = []
        for t in conjunctions(lo, hi, body):
            for width in NEAR_HALF_WIDTHS:
                moments += [t + rng.uniform(-width, width) for _ in range(near)]
        dense[body] = [m for m in moments if lo <= m < hi]
    if near and first == 2300 and "vesta" in bodies:
        moments = [rng.uniform(lo, hi) for _ in range(OPTIONS.passages)]
        dense["ceres"] = dense["vesta"] = moments
    out = {}
    for moments in {id(m): m for m in dense.values() if m}.values():
        which = [b for b in dense if dense[b] is moments]
        d = compare(sides, moments, which)
        for b in which:
            out[b] = ([max(x[b][k] for x in d) for k in range(3)], len(moments))
    return diffs, out


def arcmin(x):
    return "%.3f" % x


def measure(pool, key, title, bins, sides, bodies, per_bin, near=0):
    """Prints the largest differences per bin, over the span with growing shares of the random
    moments, and near the conjunctions; returns [(first, last, body, quantity, largest over the
    random moments, largest near the conjunctions or None)]."""
    tasks = [(key, sides, bodies, b, per_bin, near) for b in bins]
    results = pool.map(run_bin, tasks, chunksize=1)
    maxima = []
    print("## %s\n" % title)
    print("%d random moments a bin%s; the largest difference, arcminutes.\n" % (
        per_bin, " and the moments drawn densely (below)" if near else ""))
    for k, what in enumerate(QUANTITIES):
        print("%s:\n" % what.capitalize())
        print("| years | " + " | ".join(b.capitalize() for b in bodies) + " |")
        print("| --- |" + " ---: |" * len(bodies))
        for (first, last, _, _), (diffs, close) in zip(bins, results):
            cells = []
            for b in bodies:
                worst = max(d[b][k] for d in diffs)
                nearby = close[b][0][k] if b in close else None
                cells.append(arcmin(worst if nearby is None else max(worst, nearby)))
                maxima.append((first, last, b, what, worst, nearby))
            print("| %d–%d | " % (first, last) + " | ".join(cells) + " |")
        print()
    print("The largest over the span with a quarter, a half and all of the random moments of each")
    print("bin (longitude / latitude / declination):\n")
    print("| moments | " + " | ".join(b.capitalize() for b in bodies) + " |")
    print("| ---: |" + " ---: |" * len(bodies))
    for share in (4, 2, 1):
        n = per_bin // share
        cells = []
        for b in bodies:
            worst = [max(d[b][k] for diffs, _ in results for d in diffs[:n]) for k in range(3)]
            cells.append(" / ".join(arcmin(w) for w in worst))
        print("| %d | " % (n * len(bins)) + " | ".join(cells) + " |")
    print()
    if near:
        print("Over the moments drawn densely: for Mercury and Venus %d within each of 0.01, 0.1 and 3" % near)
        print("days of each of their conjunctions with the Sun; for Ceres and Vesta %d in 2300–2400" % OPTIONS.passages)
        print("(longitude / latitude / declination):\n")
        print("| body | moments | largest |")
        print("| --- | ---: | ---: |")
        for b in ("mercury", "venus", "ceres", "vesta"):
            counted = [close[b] for _, close in results if b in close]
            if counted:
                worst = [max(c[0][k] for c in counted) for k in range(3)]
                print("| %s | %d | %s |" % (b.capitalize(), sum(c[1] for c in counted),
                                            " / ".join(arcmin(w) for w in worst)))
        print()
    sys.stdout.flush()
    return maxima


def summary(rows, which):
    """Prints per century the largest difference in longitude and in declination of any of the
    Sun, the Moon and Mercury to Pluto (the bodies the tool shows at every epoch), and which
    body's, from the rows measure() returned."""
    worst = {}
    for reference, first, last, body, quantity, random_max, dense_max in rows:
        if body not in PLANETS or quantity == "latitude":
            continue
        value = max(random_max, dense_max or 0.0)
        key = (first, last, reference)
        cell = worst.setdefault(key, {}).get(quantity, (-1.0, ""))
        if value > cell[0]:
            worst[key][quantity] = (value, body)
    print("## The tool (%s ephemeris), the largest per century\n" % which)
    print("Of the Sun, the Moon and Mercury to Pluto, arcminutes (the body's in brackets).\n")
    print("| years | reference | longitude | declination |")
    print("| --- | --- | ---: | ---: |")
    for (first, last, reference), cells in sorted(worst.items()):
        print("| %d–%d | %s | %s |" % (first, last, reference, " | ".join(
            "%s (%s)" % (arcmin(cells[q][0]), cells[q][1].capitalize()) for q in ("longitude", "declination"))))
    print()


def centuries(first, last, lo_limit=None, hi_limit=None):
    """Bins of a century each over the years [first, last), as (first, last, lo JD, hi JD)."""
    out = []
    for y in range(first, last, 100):
        lo, hi = jd_of_year(y), jd_of_year(y + 100)
        out.append((y, y + 99, max(lo, lo_limit or lo), min(hi, hi_limit or hi)))
    return out


def main():
    global OPTIONS
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--per-bin", type=int, default=4000, help="random moments in each bin (default 4000)")
    ap.add_argument("--seed", type=int, default=29)
    ap.add_argument("--jobs", type=int, default=6, help="processes (default 6)")
    ap.add_argument("--ephe", default="/usr/share/libswe/ephe")
    ap.add_argument("--astrekon", help="the tool to measure as well")
    ap.add_argument("--as-written", action="store_true", help="measure the tool's written ephemeris")
    ap.add_argument("--skip-references", action="store_true", help="only the tool against them")
    ap.add_argument("--near", type=int, default=16,
                    help="extra moments in each window about a conjunction (default 16; 0: none)")
    ap.add_argument("--passages", type=int, default=400000,
                    help="moments for Ceres and Vesta in 2300-2400 (default 400000)")
    ap.add_argument("--years", default="0-4000", help="the tool's years, FIRST-LAST in centuries")
    ap.add_argument("--maxima", help="write the tool's maxima to this TSV file")
    OPTIONS = args = ap.parse_args()
    if not 4 <= args.per_bin <= 1000000:
        ap.error("--per-bin must be 4 to 1000000")
    if not 1 <= args.jobs <= 64:
        ap.error("--jobs must be 1 to 64")
    if not 0 <= args.near <= 10000:
        ap.error("--near must be 0 to 10000")
    if not 1 <= args.passages <= 10000000:
        ap.error("--passages must be 1 to 10000000")
    try:
        years = [int(y) for y in args.years.split("-")]
        assert len(years) == 2 and 0 <= years[0] < years[1] <= 4000
        assert years[0] % 100 == 0 and years[1] % 100 == 0
    except (ValueError, AssertionError):
        ap.error("--years must be FIRST-LAST, whole centuries within 0-4000")
    if (args.as_written or args.skip_references or args.maxima) and not args.astrekon:
        ap.error("--as-written, --skip-references and --maxima need --astrekon")
    planets = list(PLANETS)
    command = " ".join(["tools/reference_span.py"] + sys.argv[1:])
    print("<!-- Made by %s -->\n" % command)
    pool = multiprocessing.Pool(args.jobs)
    if not args.skip_references:
        inside = centuries(1800, 2400, FILES_FIRST, FILES_LAST)
        outside = [(y, y + 199, jd_of_year(y), min(jd_of_year(y + 200), ANALYTICAL_LAST))
                   for y in list(range(0, 1800, 200)) + list(range(2400, 3000, 200))]
        measure(pool, "af", "The analytical ephemeris against the JPL files, 1800–2400", inside,
                (ANALYTICAL, JPL_FILES), planets, args.per_bin)
        measure(pool, "ef", "astronomy-engine against the JPL files, 1800–2400", inside,
                (ENGINE, JPL_FILES), planets, args.per_bin)
        measure(pool, "ae", "The analytical ephemeris against astronomy-engine, 0–1800 and 2400–3000",
                outside, (ANALYTICAL, ENGINE), planets, args.per_bin)
    if not args.astrekon:
        return
    which = "as written" if args.as_written else "default"
    first, last = years
    spans = [(JPL_FILES, "the JPL files", max(first, 1800), min(last, 2400), list(NUMBERS)),
             (ANALYTICAL, "the analytical ephemeris", first, min(last, 1800), planets),
             (ANALYTICAL, "the analytical ephemeris", max(first, 2400), min(last, 3000), planets),
             (ENGINE, "astronomy-engine", max(first, 3000), last, planets)]
    rows = []
    for reference, name, lo, hi, bodies in spans:
        if lo >= hi:
            continue
        limits = (FILES_FIRST, FILES_LAST) if reference == JPL_FILES else (None, ANALYTICAL_LAST)
        if reference == ENGINE:
            limits = (None, None)
        bins = centuries(lo, hi, *limits)
        title = "The tool (%s ephemeris) against %s, %d–%d" % (which, name, lo, hi)
        for row in measure(pool, "t%s%d" % (reference, lo), title, bins, ("tool", reference), bodies,
                           args.per_bin, args.near):
            rows.append((REFERENCE_NAMES[reference],) + row)
    pool.close()
    summary(rows, which)
    if args.maxima:
        with open(args.maxima, "w", encoding="utf-8") as f:
            f.write("# The largest difference, arcminutes, of the tool's %s ephemeris from the\n"
                    "# reference named, per century of TT years: over the random moments (random)\n"
                    "# and over the moments drawn densely where a maximum hides (dense; - where none\n"
                    "# are): Mercury and Venus near their conjunctions with the Sun, Ceres and Vesta\n"
                    "# in 2300-2400.\n"
                    "# Made by %s.\n" % (which, command))
            if not args.as_written:
                f.write("# Fitted tables: %s (sha256 of data/refitted-*.tsv)\n" % fitted_tables_digest())
            f.write("reference\tfrom_year\tto_year\tbody\tquantity\trandom\tdense\n")
            for reference, lo, hi, body, quantity, worst, nearby in rows:
                cells = (reference, lo, hi, body, quantity, worst, "-" if nearby is None else "%.3f" % nearby)
                f.write("%s\t%d\t%d\t%s\t%s\t%.3f\t%s\n" % cells)


if __name__ == "__main__":
    main()
