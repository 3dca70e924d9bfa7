#!/usr/bin/python3
"""Fits the single-precision refitted path's rows of the Moon's latitude to a JPL-based peer.

(The default ephemeris's Moon, in double, is fitted by tools/fit/fit_lunar_series.py, which
takes this script's reading of the written series, Series.)

The written lunar latitude is a sum of 15 periodic terms in the Moon's fundamental arguments
D, M, M' and F (data/lunar-series.tsv), multiplied by a factor that depends on the mean node.
What it leaves out is made of further terms of the same shape: the largest missing ones are
0.13' (2D - M + F, 2D - M - M' - F, ...), and together they put the latitude up to 1.7' off.
The refitted ephemeris adds rows of that shape to the sum, evaluated by the same term routine
(the sine of the argument times the coefficient, times E or E^2 for a multiplier of M of 1 or
2), before the factor.  This script chooses those rows from the data:

1. The peer: Debian's `swetest` reading the `swe-basic-data` files (the same program, files and
   checks as tools/accuracy/accuracy.py, which refuses its analytical fallback) gives the
   Moon's apparent geocentric latitude of date every 1051 minutes (0.73 days, so the time of
   day moves by 17h31m from one moment to the next) from 1800-01-01 07:31 TT to 2400-01-01 TT.
2. The written latitude at the same moments, from the fundamental arguments, the 15 rows and
   the factor of data/lunar-series.tsv, as the engine forms them.
3. The residual, divided by the factor, is what the added rows must give.  Rows are taken one
   at a time (orthogonal matching pursuit): among the arguments d D + m M + m' M' + f F with
   |d| <= 4, |m| <= 2, |m'| <= 4 and f odd within 3, the one whose sine (with its E factor)
   best matches what is left, then the coefficients of every row taken so far by least
   squares, rounded to 1e-6 degrees as the written rows are.  It stops at the fewest rows with
   which the latitude is within TARGET of the peer at every moment.

It writes data/refitted-lunar-latitude.tsv, which tools/gen_lunar_refit_tables.py turns into
src/engine/moon/lunar_refit_tables.hpp, and prints each row and the errors per century.
Re-running it with the same peer gives the same file byte for byte.

Usage: tools/fit/fit_moon.py [--out PATH]
  --out PATH  the data file to write (default data/refitted-lunar-latitude.tsv)
Needs Debian's python3-numpy (hence /usr/bin/python3); about a minute.
"""

import argparse
import itertools
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(REPO, "tools"))

import data_tables  # noqa: E402  pylint: disable=wrong-import-position
from fit_ephemeris import PEER  # noqa: E402  pylint: disable=wrong-import-position

FIRST_JD = 2378496.5  # 1800-01-01 0h TT: the span's start
LAST_JD = 2597641.5   # 2400-01-01 0h TT: its end (excluded)
GRID_FIRST = FIRST_JD + 451.0 / 1440.0  # 1800-01-01 07:31 TT
STEP_MINUTES = 1051
BATCH = 30000  # moments per swetest run (its output stops at 36525 lines)
# The latitude's largest error aimed at, arcminutes: as for the other bodies' latitude series
# (tools/fit/fit_ephemeris.py), it keeps the declination within 0.5' of the peer beyond the 0.6'
# of its truncation to hundredths.
TARGET = 0.45
MULTIPLIERS = {"d": range(-4, 5), "m": range(-2, 3), "mp": range(-4, 5), "f": (-3, -1, 1, 3)}
J2000 = 2451545.0
J1900 = 2415020.0


def fail(message):
    sys.stderr.write("fit_moon: " + message + "\n")
    sys.exit(1)


# ---------------------------------------------------------------------------------------------
# The two sources

def moments():
    step = STEP_MINUTES / 1440.0
    count = int((LAST_JD - GRID_FIRST) / step) + 1
    return GRID_FIRST + step * np.arange(count)


def peer_latitudes(jds):
    """The peer's apparent geocentric latitude of date of the Moon at jds, degrees."""
    step = STEP_MINUTES / 1440.0
    latitudes = []
    for k in range(0, len(jds), BATCH):
        n = min(BATCH, len(jds) - k)
        text = PEER.run_peer(["-bj%.8f" % jds[k], "-n%d" % n, "-s%.12f" % step,
                              "-edir" + PEER.EPHEMERIS_DIR, "-p1", "-fJb", "-g,", "-head"])
        rows = [[float(x) for x in line.split(",")] for line in text.splitlines() if line.strip()]
        if len(rows) != n or any(abs(jd - want) > 1e-4 for (jd, _), want in zip(rows, jds[k:k + n])):
            fail("the peer did not give the Moon at every moment from JD %.5f" % jds[k])
        latitudes += [latitude for _, latitude in rows]
    return np.array(latitudes)


class Series:
    """The written lunar series of data/lunar-series.tsv: its fundamental arguments and its
    longitude and latitude rows."""

    def __init__(self):
        data = data_tables.DataFile(os.path.join(REPO, "data", "lunar-series.tsv"))
        self.arguments = {row[0].split()[0]: [float(x) for x in row[1:]] for row in data.table(
            "fundamental arguments", ["argument", "constant", "rate", "c2", "c3", "c4"]).rows}
        self.latitude_rows = [
            (int(r[1]), int(r[2]), int(r[3]), int(r[4]), float(r[5]))
            for r in data.table("latitude terms", ["n", "D", "M", "M'", "F", "latitude"]).rows]
        self.longitude_rows = [
            (int(r[1]), int(r[2]), int(r[3]), int(r[4]), float(r[5])) for r in data.table(
                "longitude and distance terms",
                ["n", "D", "M", "M'", "F", "longitude", "group", "distance"]).rows]

    def argument(self, name, t):
        """A fundamental argument in radians: the constant, the rate term reduced to one turn
        (a negative rate's positive product reduced and subtracted), the polynomial part."""
        constant, rate, c2, c3, c4 = self.arguments[name]
        rate_term = np.mod(rate * t, 360.0) if rate >= 0.0 else -np.mod(-rate * t, 360.0)
        return np.radians((constant + rate_term) + ((c2 + c3 * t) + c4 * t * t) * t * t)

    def at(self, tj2000):
        """The arguments D, M, M', F, the node and the eccentricity factor E at tj2000."""
        a = {name: self.argument(name, tj2000) for name in ("D", "M", "M'", "F", "Ω")}
        a["E"] = 1.0 - (0.002516 + 7.4e-06 * tj2000) * tj2000
        return a

    def mean_longitude(self, tj2000, a):
        """L' with its additive terms of Venus (A1), Jupiter (A2) and the mean node, degrees;
        a from at()."""
        a1 = np.radians(119.75 + 131.849 * tj2000)
        a2 = np.radians(53.09 + np.mod(479264.29 * tj2000, 360.0))
        return np.degrees(self.argument("L'", tj2000)) + (
            (0.000318 * np.sin(a2) + 0.001962 * np.sin(a["Ω"])) + 0.003958 * np.sin(a1))


def term(a, d, m, mp, f):
    """A row's sine with its eccentricity factor, as the engine's term routine forms it."""
    value = np.sin(d * a["D"] + m * a["M"] + mp * a["M'"] + f * a["F"])
    if abs(m) == 1:
        value = value * a["E"]
    elif abs(m) == 2:
        value = value * a["E"] ** 2
    return value


def node_factor(a):
    """The factor the latitude sum is multiplied by."""
    return (1.0 - 0.0000754) - 0.0004664 * np.cos(a["Ω"])


# ---------------------------------------------------------------------------------------------
# The fit

def candidates():
    """Every argument (d, m, m', f) in MULTIPLIERS once: of a pair of opposite arguments the one
    whose first multiplier that is not 0 is positive."""
    found = []
    for v in itertools.product(MULTIPLIERS["d"], MULTIPLIERS["m"], MULTIPLIERS["mp"],
                               MULTIPLIERS["f"]):
        if next(x for x in v if x != 0) > 0:
            found.append(v)
    return found


def choose_rows(a, wanted):
    """The rows and their coefficients (degrees): the fewest found by the pursuit with which
    the sum meets wanted within TARGET (arcminutes) at every moment, weighed by the factor."""
    factor = node_factor(a)
    arguments = candidates()
    basis = np.empty((len(wanted), len(arguments)))
    for j, v in enumerate(arguments):
        basis[:, j] = term(a, *v)
    norms = np.sqrt(np.einsum("ij,ij->j", basis, basis))
    chosen = []
    left = wanted
    while True:
        match = np.abs(basis.T @ left) / norms
        match[chosen] = -1.0
        chosen.append(int(np.argmax(match)))
        columns = basis[:, chosen]
        coefficients = np.round(np.linalg.lstsq(columns, wanted, rcond=None)[0], 6)
        left = wanted - columns @ coefficients
        worst = float(np.max(np.abs(left * factor))) * 60.0
        print("%2d rows, the last %s: largest latitude error %.3f'" % (
            len(chosen), arguments[chosen[-1]], worst), flush=True)
        if worst <= TARGET:
            return [arguments[j] for j in chosen], coefficients, left * factor * 60.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--out", default=os.path.join(REPO, "data", "refitted-lunar-latitude.tsv"))
    arguments = parser.parse_args()

    PEER.ensure_peer(False)
    version = PEER.peer_version()
    jds = moments()
    print("peer: swetest %s; %d moments from JD %.5f every %d minutes" % (
        version, len(jds), jds[0], STEP_MINUTES), flush=True)
    peer = peer_latitudes(jds)
    series = Series()
    a = series.at((jds - J2000) / 36525.0)
    written = sum(c * term(a, d, m, mp, f) for d, m, mp, f, c in series.latitude_rows)
    factor = node_factor(a)
    before = (written * factor - peer) * 60.0
    rows, coefficients, after = choose_rows(a, peer / factor - written)

    t = (jds - J1900) / 36525.0
    for century in range(6):
        inside = (t >= century - 1) & (t < century)
        print("%d-%d: latitude error as written max %.3f' RMS %.3f', refitted max %.3f' RMS %.3f'"
              % (1800 + 100 * century, 1900 + 100 * century,
                 np.max(np.abs(before[inside])), math.sqrt(np.mean(before[inside] ** 2)),
                 np.max(np.abs(after[inside])), math.sqrt(np.mean(after[inside] ** 2))))
    lines = [
        "# Refitted rows of the Moon's latitude: periodic terms added to the written latitude sum",
        "# of data/lunar-series.tsv (before its factor of the mean node), in the same form: n, the",
        "# multipliers of D, M, M', F, and the coefficient in degrees, the term carrying E for a",
        "# multiplier of M of 1 and E^2 for one of 2.  Chosen and fitted by tools/fit/fit_moon.py to",
        "# a JPL-based ephemeris (swetest %s with the DE431-based swe-basic-data files, the" % version,
        "# Moon's apparent latitude every %d minutes, %d moments at every time of day) from" % (
            STEP_MINUTES, len(jds)),
        "# 1800-01-01 to 2400-01-01 TT: the fewest rows with which the latitude is within %.2f'." % TARGET,
        "# Largest residual %.3f', RMS %.3f' (as written %.3f', RMS %.3f')." % (
            np.max(np.abs(after)), math.sqrt(np.mean(after ** 2)), np.max(np.abs(before)),
            math.sqrt(np.mean(before ** 2))),
        "",
        "[span]",
        "# The moments the rows apply to, T in Julian centuries since JD 2415020.0: from (included)",
        "# 1800-01-01 0h TT to (excluded) 2400-01-01 0h TT.",
        "from\tto",
        "%r\t%r" % ((FIRST_JD - J1900) / 36525.0, (LAST_JD - J1900) / 36525.0),
        "",
        "[latitude terms]",
        "n\tD\tM\tM'\tF\tlatitude",
    ]
    for n, ((d, m, mp, f), c) in enumerate(zip(rows, coefficients), start=1):
        lines.append("%d\t%d\t%d\t%d\t%d\t%s" % (n, d, m, mp, f, "%.6f" % c))
    with open(arguments.out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote " + os.path.relpath(arguments.out, REPO))


if __name__ == "__main__":
    main()
