#!/usr/bin/python3
"""Fits the default ephemeris's Moon over every year the tool takes to the peer's ephemerides.

The default ephemeris places the Moon by the written lunar series of data/lunar-series.tsv (its
fundamental arguments L', D, M, M', F, the 59 longitude terms, the 15 latitude terms and the
factor of the mean node) with two refits of the same form on top:

* argument corrections: each of L', D, M, M' and F gains a polynomial in T (Julian centuries
  since J2000.0) of the shape of its written one, constant + rate T + (c2 + c3 T + c4 T^2) T^2,
  degrees.  Far from today the written arguments drift from the peer's: the longitude is 6.8'
  off in the year 0 and 2' in 3000, the mean longitude by most of it and D, M' and F by enough
  to shift the periodic terms by up to 0.5'.  Both are polynomials of the fourth degree, so
  their difference is one too;
* periodic rows: terms d D + m M + m' M' + f F of the written shape added to the longitude sum
  (sines, f even) and to the latitude sum (sines, f odd, before the node factor), each carrying
  E for a multiplier of M of 1 and E^2 for one of 2, with every multiplier within 4.

This script fits both together:

1. The references, by the peer's library (libswe, through tools/reference_span.py, which checks
   that every answer comes from the ephemeris asked for): its JPL files (swe-basic-data) from
   1800-01-01 to 2400-01-01 TT, every 2102 minutes (1.46 days, so the time of day moves by
   11h02m from one moment to the next), and its analytical ephemeris (no files) over the years
   0-1800 and 2400 to its end at JD 2818000.5 (about 3000), every 4204 minutes: the Moon's
   apparent geocentric longitude and latitude of date.  The two agree to 0.07' in longitude
   over 1800-2400 (docs/references.md), so the fit follows the one best reference at every
   moment; the moments inside 1800-2400 weigh twice as much.
2. The default Moon at the same moments: the written series as the default evaluation forms it
   (with the engine's nutation in longitude), with the corrections and rows fitted so far.
3. Least squares on the longitude and latitude residuals (arcminutes) together, linearised in
   the argument corrections (each argument's polynomial coefficients enter through the
   derivative of both sums).  Rows are taken one at a time (orthogonal matching pursuit): the
   longitude row and the latitude row whose terms best match what is left, then every
   coefficient again, until the longitude is within LONGITUDE_TARGET and the latitude within
   LATITUDE_TARGET at every moment.  Then two more Gauss-Newton passes re-linearise about the
   fitted arguments.  The rows are rounded to 1e-6 degrees as the written ones are, the
   polynomials to seven significant digits; the residuals are measured after rounding.

Over 3000-3999 there is no reference but astronomy-engine, whose Moon differs from the
analytical ephemeris by 2.8' in 2800-3000 and 14.7' at year 0, growing as the square of the
centuries: the corrections go on as the polynomials they are, which is how the analytical
ephemeris's own arguments would go on.

It writes data/refitted-lunar-series.tsv, which tools/gen_lunar_refit_tables.py turns into
src/engine/moon/lunar_series_refit_tables.hpp, and prints the pursuit and the errors per
century.  Re-running it with the same peer gives the same file byte for byte.

With --check it fits nothing: it measures the tool's default Moon against the same references
(the files over 1800-2400, the analytical ephemeris over the rest of 0-3000) at PER_CENTURY
random moments (TT, the time of day varying, seed 29) of every century, in longitude, latitude
and declination (each side's own), prints the largest difference per century and over the
span with a quarter, a half and all of the moments (which shows whether the sample finds the
maxima), and writes the peer's places at the first REFERENCE_SHARE moments of each century to
tests/data/refitted_moon_reference.tsv, which tests/refitted_moon_test.cpp reads.

Usage: tools/fit/fit_lunar_series.py [--out PATH]
       tools/fit/fit_lunar_series.py --check [--astrekon PATH] [--per-century N] [--reference PATH]
  --out PATH        the data file to write (default data/refitted-lunar-series.tsv)
  --astrekon PATH   the tool to measure (default build/dev/bin/astrekon)
  --per-century N   moments a century (default 10000)
  --reference PATH  the test's reference file (default tests/data/refitted_moon_reference.tsv)
Needs Debian's python3-numpy (hence /usr/bin/python3) and libswe (libswe-dev, swe-basic-data);
the fit about three minutes, the check about ten seconds.
"""

import argparse
import csv
import ctypes
import io
import itertools
import math
import os
import random
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(REPO, "tools"))

from fit_moon import Series, node_factor, term  # noqa: E402  pylint: disable=wrong-import-position
import reference_span  # noqa: E402  pylint: disable=wrong-import-position

J2000 = 2451545.0
FILES_FIRST = 2378496.5   # 1800-01-01 0h TT
FILES_LAST = 2597641.5    # 2400-01-01 0h TT (excluded)
YEAR_0 = 1721057.5        # 0-01-01 0h TT (Julian calendar, as the tool reads dates before 1582)
ANALYTICAL_LAST = 2818000.0  # just inside the analytical ephemeris's end, JD 2818000.5
INSIDE_STEP = 2102        # minutes
OUTSIDE_STEP = 4204
INSIDE_WEIGHT = 2.0
# The largest errors aimed at, arcminutes, inside 1800-2400 and outside.  The longitude's keep
# it well within the 0.3' and 0.5' asked for; the latitude's keep the declination within 0.3'.
LONGITUDE_TARGET = (0.18, 0.22)
LATITUDE_TARGET = (0.25, 0.25)
MOST_ROWS = 60
REFERENCE_SHARE = 20
SEED = 29
MOON = 1  # the peer's number of the Moon
ARGUMENTS = ["L'", "M", "M'", "D", "F"]  # in the order of the written table
PERIODIC = ["D", "M", "M'", "F"]
COLUMNS = ["constant", "rate", "c2", "c3", "c4"]
ARCMIN_PER_RADIAN = 60.0 * 180.0 / math.pi


def fail(message):
    sys.stderr.write("fit_lunar_series: " + message + "\n")
    sys.exit(1)


def grid(first, last, step_minutes):
    """Moments from first, every step_minutes, before last (Julian days TT)."""
    step = step_minutes / 1440.0
    return first + step * np.arange(int((last - first) / step))


def peer_places(peer, jds, ephemeris, columns=2):
    """The peer's apparent longitude and latitude of date of the Moon (degrees) at jds, and with
    columns 3 its declination of date."""
    out = np.empty((len(jds), columns))
    for k, jd in enumerate(jds):
        out[k] = peer.calc(float(jd), MOON, ephemeris)[:columns]
    return out


def candidates(f_values, taken):
    """Every argument (d, m, m', f) within the engine's multiples once (of a pair of opposite
    arguments the one whose first multiplier that is not 0 is positive), f in f_values, less
    those the written series has."""
    found = []
    for v in itertools.product(range(-4, 5), range(-2, 3), range(-4, 5), f_values):
        if any(v) and next(x for x in v if x != 0) > 0 and v not in taken:
            found.append(v)
    return found


def polynomial(c, t):
    """constant + rate t + (c2 + c3 t + c4 t^2) t^2, the shape of a fundamental argument."""
    return (c[0] + c[1] * t) + ((c[2] + c[3] * t) + c[4] * t * t) * t * t


class Moon:
    """The default evaluation's Moon with the fitted corrections and rows."""

    def __init__(self, series, t):
        self.series = series
        self.t = t
        self.corrections = {name: np.zeros(5) for name in ARGUMENTS}
        self.longitude_rows = {}
        self.latitude_rows = {}
        self.written_longitude = [(r[0], r[1], r[2], r[3], r[4]) for r in series.longitude_rows]

    def evaluate(self):
        """The longitude and latitude (degrees), the node factor, the arguments (radians) and
        the derivatives of the longitude and of the latitude by each periodic argument."""
        t = self.t
        a = self.series.at(t)
        for name in PERIODIC:
            a[name] = a[name] + np.radians(polynomial(self.corrections[name], t))
        factor = node_factor(a)
        longitude = self.series.mean_longitude(t, a) + polynomial(self.corrections["L'"], t)
        latitude = np.zeros_like(t)
        d_longitude = {name: np.zeros_like(t) for name in PERIODIC}
        d_latitude = {name: np.zeros_like(t) for name in PERIODIC}
        rows = [(r, True) for r in self.written_longitude]
        rows += [(k + (c,), True) for k, c in self.longitude_rows.items()]
        rows += [(r, False) for r in self.series.latitude_rows]
        rows += [(k + (c,), False) for k, c in self.latitude_rows.items()]
        for (d, m, mp, f, c), is_longitude in rows:
            x = d * a["D"] + m * a["M"] + mp * a["M'"] + f * a["F"]
            e = a["E"] if abs(m) == 1 else a["E"] ** 2 if abs(m) == 2 else 1.0
            sine = c * np.sin(x) * e
            cosine = c * np.cos(x) * e
            if is_longitude:
                longitude = longitude + sine
            else:
                latitude = latitude + sine
            for name, n in zip(PERIODIC, (d, m, mp, f)):
                if n != 0:
                    (d_longitude if is_longitude else d_latitude)[name] += n * cosine
        longitude = longitude + nutation_longitude(t)
        return longitude, latitude * factor, factor, a, d_longitude, d_latitude


def nutation_longitude(t):
    """The engine's nutation in longitude (its four terms), degrees."""
    node = np.radians((((t * 2.222222222222222e-06 + 0.0020708) * t - 1934.136261) * t + 125.04452))
    sun = np.radians(36000.7698 * t + 280.4665)
    moon = np.radians(481267.8813 * t + 218.3165)
    return (((0.21 * np.sin(2.0 * node) - 0.23 * np.sin(2.0 * moon)) - 17.2 * np.sin(node))
            - 1.32 * np.sin(2.0 * sun)) / 3600.0


def residuals(moon, peer):
    """The peer less the default Moon, longitude and latitude, arcminutes."""
    longitude, latitude = moon.evaluate()[:2]
    return ((peer[:, 0] - longitude + 180.0) % 360.0 - 180.0) * 60.0, (peer[:, 1] - latitude) * 60.0


class Fit:
    """The linearised least-squares problem about the Moon's current state."""

    def __init__(self, moon, peer, weights):
        self.moon = moon
        self.root = np.sqrt(weights)
        self.peer = peer
        self.relinearise()

    def relinearise(self):
        moon = self.moon
        _, _, self.factor, self.a, d_longitude, d_latitude = moon.evaluate()
        self.left = residuals(moon, self.peer)
        t = moon.t
        zero = np.zeros_like(t)
        powers = [np.ones_like(t), t, t * t, t ** 3, t ** 4]
        self.columns, self.names = [], []
        for k in range(5):
            self.columns.append((powers[k] * 60.0, zero))
            self.names.append(("L'", k))
        for name in PERIODIC:
            for k in range(5):
                self.columns.append((powers[k] * d_longitude[name] * (60.0 * math.pi / 180.0),
                                     powers[k] * d_latitude[name] * (60.0 * math.pi / 180.0)))
                self.names.append((name, k))
        for v in moon.longitude_rows:
            self.add_row("longitude", v)
        for v in moon.latitude_rows:
            self.add_row("latitude", v)

    def row_term(self, v, which=slice(None)):
        a = {name: self.a[name][which] for name in PERIODIC + ["E"]}
        return term(a, *v)

    def add_row(self, kind, v):
        zero = np.zeros_like(self.moon.t)
        if kind == "longitude":
            self.columns.append((self.row_term(v) * 60.0, zero))
        else:
            self.columns.append((zero, self.row_term(v) * self.factor * 60.0))
        self.names.append((kind, v))

    def solve(self):
        """The increments of every parameter, and what is left of both residuals."""
        n = len(self.moon.t)
        matrix = np.empty((2 * n, len(self.columns)))
        for j, (lon, lat) in enumerate(self.columns):
            matrix[:n, j] = lon * self.root
            matrix[n:, j] = lat * self.root
        norms = np.sqrt(np.einsum("ij,ij->j", matrix, matrix))
        matrix /= norms
        rhs = np.concatenate([self.left[0] * self.root, self.left[1] * self.root])
        x = np.linalg.lstsq(matrix, rhs, rcond=None)[0] / norms
        left_lon = self.left[0] - sum(x[j] * c[0] for j, c in enumerate(self.columns))
        left_lat = self.left[1] - sum(x[j] * c[1] for j, c in enumerate(self.columns))
        return x, left_lon, left_lat

    def apply(self, x):
        moon = self.moon
        for (kind, key), dx in zip(self.names, x):
            if kind == "longitude":
                moon.longitude_rows[key] += dx
            elif kind == "latitude":
                moon.latitude_rows[key] += dx
            else:
                moon.corrections[kind][key] += dx


def largest(values, inside):
    return float(np.max(np.abs(values[inside]))), float(np.max(np.abs(values[~inside])))


def pursue(fit, inside):
    """Adds longitude and latitude rows one at a time until both targets are met."""
    moon = fit.moon
    series = moon.series
    longitude_candidates = candidates(range(-4, 5, 2), {r[:4] for r in moon.written_longitude})
    latitude_candidates = candidates((-3, -1, 1, 3), {r[:4] for r in series.latitude_rows})
    sample = np.arange(0, len(moon.t), 3)
    bases = []
    for found, with_factor in ((longitude_candidates, False), (latitude_candidates, True)):
        basis = np.stack([fit.row_term(v, sample) for v in found], axis=1)
        if with_factor:
            basis *= fit.factor[sample, None]
        basis *= fit.root[sample, None]
        bases.append(basis / np.sqrt(np.einsum("ij,ij->j", basis, basis)))
    while True:
        x, left_lon, left_lat = fit.solve()
        lon = largest(left_lon, inside)
        lat = largest(left_lat, inside)
        print("%2d longitude rows, %2d latitude rows: longitude within %.3f' inside, %.3f' outside; "
              "latitude %.3f', %.3f'" % (len(moon.longitude_rows), len(moon.latitude_rows), *lon, *lat),
              flush=True)
        more = False
        for kind, rows, found, basis, worst, target, left in (
                ("longitude", moon.longitude_rows, longitude_candidates, bases[0], lon,
                 LONGITUDE_TARGET, left_lon),
                ("latitude", moon.latitude_rows, latitude_candidates, bases[1], lat,
                 LATITUDE_TARGET, left_lat)):
            if len(rows) >= MOST_ROWS or (worst[0] <= target[0] and worst[1] <= target[1]):
                continue
            match = np.abs(basis.T @ (left[sample] * fit.root[sample]))
            for v in rows:
                match[found.index(v)] = -1.0
            v = found[int(np.argmax(match))]
            rows[v] = 0.0
            fit.add_row(kind, v)
            more = True
        if not more:
            return x


def round_moon(moon):
    for name in ARGUMENTS:
        moon.corrections[name] = np.array([float("%.7g" % c) for c in moon.corrections[name]])
    for rows in (moon.longitude_rows, moon.latitude_rows):
        for v in rows:
            rows[v] = round(rows[v], 6)


def tool_places(tool, jds):
    """The tool's default Moon at jds (TT, any epoch): longitude, latitude, declination."""
    out = subprocess.run([tool, "--batch", "--tt", "--any-epoch", "--no-speed", "--format", "csv",
                          "--bodies", "moon"], input="".join("--jd %.9f\n" % j for j in jds),
                         check=True, capture_output=True, text=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))
    if len(rows) != len(jds):
        fail("the tool gave %d rows for %d moments" % (len(rows), len(jds)))
    return np.array([[float(r["moon_" + q]) for q in ("longitude", "latitude", "declination")]
                     for r in rows])


def check(peer, arguments):
    """The tool's default Moon against the references per century (arcminutes), and the test's
    reference file."""
    rng = random.Random(SEED)
    kept = []
    worst = {}
    shares = {4: np.zeros(3), 2: np.zeros(3), 1: np.zeros(3)}
    for first in range(0, 3000, 100):
        lo = reference_span.jd_of_year(first)
        hi = min(reference_span.jd_of_year(first + 100), ANALYTICAL_LAST)
        jds = np.array([rng.uniform(lo, hi) for _ in range(arguments.per_century)])
        files = (jds >= FILES_FIRST) & (jds < FILES_LAST)
        ref = np.empty((len(jds), 3))
        ref[files] = peer_places(peer, jds[files], reference_span.JPL_FILES, 3)
        ref[~files] = peer_places(peer, jds[~files], reference_span.ANALYTICAL, 3)
        mine = tool_places(arguments.astrekon, jds)
        d = np.abs(mine - ref) * 60.0
        d[:, 0] = np.abs((mine[:, 0] - ref[:, 0] + 180.0) % 360.0 - 180.0) * 60.0
        worst[first] = d.max(axis=0)
        for share, w in shares.items():
            shares[share] = np.maximum(w, d[:len(jds) // share].max(axis=0))
        kept += [(jd, r) for jd, r in zip(jds[:REFERENCE_SHARE], ref[:REFERENCE_SHARE])]
    print("| years | longitude | latitude | declination |\n| --- | ---: | ---: | ---: |")
    for first, w in worst.items():
        print("| %d-%d | %.3f | %.3f | %.3f |" % (first, first + 99, *w))
    for share in (4, 2, 1):
        print("largest over 0-3000 from 1/%d of the moments: %.3f / %.3f / %.3f" % (share, *shares[share]))
    with open(arguments.reference, "w", encoding="utf-8", newline="\n") as f:
        f.write("# The Moon's apparent longitude, latitude and declination of date (degrees) from the\n"
                "# peer's library: its JPL files (swe-basic-data) over 1800-2400, its analytical\n"
                "# ephemeris over the rest of 0-3000; the first %d random moments (TT) of each\n"
                "# century drawn by tools/fit/fit_lunar_series.py --check --per-century %d (seed\n"
                "# %d), which made this file.\n" % (REFERENCE_SHARE, arguments.per_century, SEED))
        f.write("jd_tt\tlongitude\tlatitude\tdeclination\n")
        for jd, r in kept:
            f.write("%.9f\t%.9f\t%.9f\t%.9f\n" % (jd, *r))
    print("wrote " + os.path.relpath(arguments.reference, REPO))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--out", default=os.path.join(REPO, "data", "refitted-lunar-series.tsv"))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--astrekon", default=os.path.join(REPO, "build", "dev", "bin", "astrekon"))
    parser.add_argument("--per-century", type=int, default=10000)
    parser.add_argument("--reference",
                        default=os.path.join(REPO, "tests", "data", "refitted_moon_reference.tsv"))
    arguments = parser.parse_args()
    if not REFERENCE_SHARE <= arguments.per_century <= 100000:
        parser.error("--per-century must be %d to 100000" % REFERENCE_SHARE)

    peer = reference_span.Peer("/usr/share/libswe/ephe")
    if arguments.check:
        check(peer, arguments)
        return
    version = ctypes.create_string_buffer(256)
    peer.lib.swe_version(version)
    version = version.value.decode()
    inside_jds = grid(FILES_FIRST + 451.0 / 1440.0, FILES_LAST, INSIDE_STEP)
    outside_jds = np.concatenate([grid(YEAR_0 + 307.0 / 1440.0, FILES_FIRST, OUTSIDE_STEP),
                                  grid(FILES_LAST + 307.0 / 1440.0, ANALYTICAL_LAST, OUTSIDE_STEP)])
    jds = np.concatenate([inside_jds, outside_jds])
    places = np.concatenate([peer_places(peer, inside_jds, reference_span.JPL_FILES),
                             peer_places(peer, outside_jds, reference_span.ANALYTICAL)])
    inside = np.arange(len(jds)) < len(inside_jds)
    print("peer: libswe %s; %d moments from its files, %d from its analytical ephemeris" % (
        version, len(inside_jds), len(outside_jds)), flush=True)

    moon = Moon(Series(), (jds - J2000) / 36525.0)
    before = residuals(moon, places)
    fit = Fit(moon, places, np.where(inside, INSIDE_WEIGHT, 1.0))
    fit.apply(pursue(fit, inside))
    for _ in range(2):
        fit.relinearise()
        fit.apply(fit.solve()[0])
    round_moon(moon)
    after = residuals(moon, places)

    years = 2000.0 + (jds - J2000) / 365.25
    for century in range(0, 3001, 100):
        s = (years >= century) & (years < century + 100)
        if np.any(s):
            print("%d-%d: longitude %.3f' -> %.3f', latitude %.3f' -> %.3f'" % (
                century, century + 100, np.max(np.abs(before[0][s])), np.max(np.abs(after[0][s])),
                np.max(np.abs(before[1][s])), np.max(np.abs(after[1][s]))))
    write(arguments.out, moon, version, len(inside_jds), len(outside_jds), inside, before, after)
    print("wrote " + os.path.relpath(arguments.out, REPO))


def write(path, moon, version, n_inside, n_outside, inside, before, after):
    def figures(values):
        return "largest %.3f' (RMS %.3f') inside 1800-2400, %.3f' (RMS %.3f') outside" % (
            np.max(np.abs(values[inside])), math.sqrt(np.mean(values[inside] ** 2)),
            np.max(np.abs(values[~inside])), math.sqrt(np.mean(values[~inside] ** 2)))

    lines = [
        "# The default ephemeris's Moon: corrections of the fundamental arguments of",
        "# data/lunar-series.tsv and periodic rows added to its longitude and latitude sums, in",
        "# the written form.  Fitted by tools/fit/fit_lunar_series.py to the peer's ephemerides",
        "# (libswe %s): its JPL files (the DE431-based swe-basic-data) from 1800-01-01 to" % version,
        "# 2400-01-01 TT, %d moments every %d minutes, and its analytical ephemeris over the" % (
            n_inside, INSIDE_STEP),
        "# years 0-1800 and 2400-3000, %d moments every %d minutes, at every time of day: the" % (
            n_outside, OUTSIDE_STEP),
        "# Moon's apparent longitude and latitude of date.  Beyond 3000 the corrections go on as",
        "# the polynomials they are.",
        "# Longitude: %s;" % figures(after[0]),
        "# as written %s." % figures(before[0]),
        "# Latitude: %s;" % figures(after[1]),
        "# as written %s." % figures(before[1]),
        "",
        "[span]",
        "# The moments the default Moon takes the corrections and rows, T in Julian centuries",
        "# since JD 2415020.0: from (included) 0-01-01 0h TT to (excluded) 4000-01-01 0h TT.",
        "from\tto",
        "%r\t%r" % ((YEAR_0 - 2415020.0) / 36525.0, (reference_span.jd_of_year(4000) - 2415020.0) / 36525.0),
        "",
        "[argument corrections]",
        "# Added to the fundamental argument of the same name: constant + rate T + (c2 + c3 T +",
        "# c4 T^2) T^2, degrees, T in Julian centuries since JD 2451545.0.",
        "argument\t" + "\t".join(COLUMNS),
    ]
    for name in ARGUMENTS:
        lines.append(name + "\t" + "\t".join("%.7g" % c for c in moon.corrections[name]))
    for kind, rows in (("longitude", moon.longitude_rows), ("latitude", moon.latitude_rows)):
        lines += ["", "[%s terms]" % kind,
                  "# Added to the written %s sum in this order; coefficient in degrees." % kind,
                  "n\tD\tM\tM'\tF\t" + kind]
        for n, ((d, m, mp, f), c) in enumerate(rows.items(), start=1):
            lines.append("%d\t%d\t%d\t%d\t%d\t%.6f" % (n, d, m, mp, f, c))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
