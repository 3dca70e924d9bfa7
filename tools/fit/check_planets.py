#!/usr/bin/python3
"""Measures the default ephemeris of the Sun and Mercury to Pluto against the references the
planets' refitted tables are fitted to, per century over the years 0 to 3000.

The moments are drawn at random, uniformly in TT Julian days (so the time of day varies), with
a fixed seed, in every century from 0 to 3000.  The tool (`astrekon --batch --tt --any-epoch`)
is compared with the peer's library (libswe, as tools/fit/fit_ephemeris.py calls it): its JPL
files over 1800-2400, its analytical ephemeris outside (both at once where the fit blends
them).  Compared: the apparent geocentric longitude of date and the declination, each side's
own (the peer's from its equatorial place of date).  Printed: a markdown table per quantity of
the largest difference in each century, arcminutes, and the largest over the span from a
quarter, a half and all of each century's moments, which shows whether the sample finds the
maxima (when the figure from all is not above the one from half, more moments would seldom
find a larger one).

Usage: tools/fit/check_planets.py [--astrekon PATH] [--per-century N] [--seed S] [--from Y]
                                  [--to Y] [--jobs N] [--reference PATH]
  --astrekon PATH    the tool (default build/dev/bin/astrekon)
  --per-century N    moments in each century (default 2000)
  --seed S           the seed of the moments (default 29)
  --from, --to       the centuries measured, by their first years (default 0 to 2900)
  --jobs N           processes (default 6)
  --reference PATH   also write the reference's places at the first REFERENCE_SHARE moments of
                     each century there (tests/data/refitted_planets_reference.tsv, which
                     tests/refitted_planets_test.cpp reads)
Needs the peer's library (Debian's libswe-dev; swetest and swe-basic-data for the files).
About half a minute for 20000 moments a century (600000 in all) on 6 processes.
"""

import argparse
import csv
import io
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import fit_ephemeris as FIT  # noqa: E402  (the fit's peer library, span and blend)

BODIES = [("sun", 0), ("mercury", 2), ("venus", 3), ("mars", 4), ("jupiter", 5), ("saturn", 6),
          ("uranus", 7), ("neptune", 8), ("pluto", 9)]
EQUATORIAL = 2048  # the peer's flag for right ascension and declination of date
REFERENCE_SHARE = 40


def jd_of_year(year):
    """The TT Julian day of 1 January 0h of a proleptic Gregorian year."""
    y = year - 1
    return 1721425.5 + 365 * y + y // 4 - y // 100 + y // 400


def tool_places(tool, jds):
    """[{body: (longitude, declination)}] of the tool at each moment (TT, any epoch)."""
    out = subprocess.run([tool, "--batch", "--tt", "--any-epoch", "--no-speed", "--format", "csv",
                          "--bodies", ",".join(b for b, _ in BODIES)],
                         input="".join("--jd %.9f\n" % j for j in jds),
                         check=True, capture_output=True, text=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))
    if len(rows) != len(jds):
        sys.exit("check_planets: the tool gave %d rows for %d moments" % (len(rows), len(jds)))
    return [{b: (float(r[b + "_longitude"]), float(r[b + "_declination"])) for b, _ in BODIES}
            for r in rows]


def peer_places(peer, jd):
    """{body: (longitude, declination)} of the reference at jd: the files inside 1800-2400,
    the analytical ephemeris outside."""
    ephemeris = FIT.JPL_FILES if FIT.FIRST_JD < jd < FIT.LAST_JD else FIT.ANALYTICAL
    places = {}
    for name, number in BODIES:
        longitude = peer.place(jd, number, ephemeris)[0]
        declination = peer.place(jd, number, ephemeris | EQUATORIAL)[1]
        places[name] = (longitude, declination)
    return places


def century(args):
    """The differences (arcminutes) at the century's moments, [{body: (dlon, ddec)}], and the
    reference's places at the first REFERENCE_SHARE of them, [(jd, {body: (lon, dec)})]."""
    tool, first, jds = args
    peer = FIT.PeerLibrary()
    out = []
    kept = []
    for jd, mine in zip(jds, tool_places(tool, jds)):
        ref = peer_places(peer, jd)
        if len(kept) < REFERENCE_SHARE:
            kept.append((jd, ref))
        out.append({b: (abs((mine[b][0] - ref[b][0] + 180.0) % 360.0 - 180.0) * 60.0,
                        abs(mine[b][1] - ref[b][1]) * 60.0) for b, _ in BODIES})
    return first, out, kept


def write_reference(path, results, args):
    """The reference's places for the test, one moment and body a line."""
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# The apparent longitude and declination of date (degrees) of the Sun and Mercury to\n"
                "# Pluto from the peer's library: its JPL files (swe-basic-data) over 1800-2400, its\n"
                "# analytical ephemeris outside; the first %d random moments (TT) of each century\n"
                "# of 0-3000 drawn by tools/fit/check_planets.py --per-century %d --seed %d\n"
                "# --reference (which made this file).\n" % (REFERENCE_SHARE, args.per_century, args.seed))
        f.write("jd_tt\tbody\tlongitude\tdeclination\n")
        for _, _, kept in results:
            for jd, ref in kept:
                for name, _ in BODIES:
                    f.write("%.9f\t%s\t%.9f\t%.9f\n" % (jd, name, ref[name][0], ref[name][1]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--astrekon", default=os.path.join(REPO, "build", "dev", "bin", "astrekon"))
    ap.add_argument("--per-century", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=29)
    ap.add_argument("--from", dest="first", type=int, default=0)
    ap.add_argument("--to", dest="last", type=int, default=2900)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--reference")
    args = ap.parse_args()
    if not 4 <= args.per_century <= 1000000:
        ap.error("--per-century must be 4 to 1000000")
    if not (0 <= args.first <= args.last <= 2900 and args.first % 100 == 0 and args.last % 100 == 0):
        ap.error("--from and --to must be centuries' first years within 0 to 2900")
    if not 1 <= args.jobs <= 64:
        ap.error("--jobs must be 1 to 64")
    rng = random.Random(args.seed)
    jobs = []
    for first in range(args.first, args.last + 1, 100):
        low, high = jd_of_year(first), min(jd_of_year(first + 100), FIT.PLANET_LAST_JD - 1.0)
        jobs.append((args.astrekon, first, [rng.uniform(low, high) for _ in range(args.per_century)]))
    import multiprocessing
    with multiprocessing.Pool(args.jobs) as pool:
        results = pool.map(century, jobs)
    if args.reference:
        write_reference(args.reference, results, args)
    print("<!-- Made by tools/fit/check_planets.py --per-century %d --seed %d --from %d --to %d -->\n"
          % (args.per_century, args.seed, args.first, args.last))
    names = [b for b, _ in BODIES]
    for k, what in enumerate(("longitude", "declination")):
        print("%s, the largest difference (arcminutes):\n" % what.capitalize())
        print("| years | " + " | ".join(n.capitalize() for n in names) + " |")
        print("| --- |" + " ---: |" * len(names))
        for first, diffs, _ in results:
            print("| %d–%d | " % (first, first + 99)
                  + " | ".join("%.3f" % max(d[b][k] for d in diffs) for b in names) + " |")
        print()
    print("The largest over the span from a quarter, a half and all of each century's moments"
          " (longitude / declination):\n")
    print("| moments | " + " | ".join(n.capitalize() for n in names) + " |")
    print("| ---: |" + " ---: |" * len(names))
    for share in (4, 2, 1):
        n = args.per_century // share
        cells = ["%.3f / %.3f" % tuple(max(d[b][k] for _, diffs, _ in results for d in diffs[:n])
                                       for k in (0, 1)) for b in names]
        print("| %d | " % (n * len(results)) + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
