#!/usr/bin/env python3
"""Takes Delta T = TT - UT from Debian's swetest: the table data/delta_t.tsv and the check set
tests/data/peer_delta_t.tsv.

swetest prints the Delta T it uses for a moment as its body 'q' (-pq), in seconds with seven
decimals.  Before 1955 it gives the spline that F. R. Stephenson, L. V. Morrison and
C. Y. Hohenkerk fit to the historical record ("Measurement of the Earth's rotation: 720 BC to
AD 2015", Proc. R. Soc. A 472, 20160404, 2016); from 1955 the yearly observed values of its
table (the Astronomical Almanac's, from the IERS), which hold observations to the start of
LAST_OBSERVED and rounded predictions after it.  The table takes the start of every year from
FIRST_YEAR to LAST_OBSERVED; the check set takes moments at random (fixed seed) inside that
span, between the table's rows, so that it tests the interpolation, and a few before it, where
the peer and this library both follow the same authors' long-term parabola.

A year's start is the moment JD 2451544.5 + (year - 2000) * 365.2425 (UT): January 1, 0h in
the modern Gregorian calendar, and the same mean year throughout.

    tools/peer_delta_t.py [--swetest PATH] [--ephe DIR]
"""

import argparse
import datetime
import os
import random
import subprocess

FIRST_YEAR = -700  # the spline starts at -720; the peer steps there
LAST_OBSERVED = 2023
JD_2000 = 2451544.5
YEAR = 365.2425
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))


def peer_rows(exe, ephe, jd, count, step):
    out = subprocess.run([exe, f"-edir{ephe}", "-head", f"-bj{jd:.6f}", "-ut", "-pq", "-fJl",
                          f"-n{count}", f"-s{step}"], check=True, capture_output=True,
                         text=True).stdout
    return [float(line.split()[1]) for line in out.splitlines() if line.strip()]


def version(exe, ephe):
    out = subprocess.run([exe, f"-edir{ephe}", "-bj2451545", "-p0"], check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "version" in line:
            return line.split("version")[1].strip()
    return "unknown"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--swetest", default="swetest")
    ap.add_argument("--ephe", default="/usr/share/libswe/ephe")
    args = ap.parse_args()
    peer = f"swetest {version(args.swetest, args.ephe)} (Debian) with the data files in {args.ephe}"
    today = datetime.date.today().isoformat()

    years = list(range(FIRST_YEAR, LAST_OBSERVED + 1))
    values = peer_rows(args.swetest, args.ephe, JD_2000 + (FIRST_YEAR - 2000) * YEAR,
                       len(years), YEAR)
    with open(os.path.join(ROOT, "data", "delta_t.tsv"), "w", encoding="utf-8") as f:
        f.write("# Delta T = TT - UT, seconds, at the start of each year: the moment\n")
        f.write("# JD 2451544.5 + (year - 2000) * 365.2425 (UT), January 1 0h in the modern era.\n")
        f.write(f"# Printed by {peer} (-pq).\n")
        f.write("# Before 1955 its values are the spline of Stephenson, Morrison and Hohenkerk\n")
        f.write("# (Proc. R. Soc. A 472, 20160404, 2016) fit to the historical record from 720 BC;\n")
        f.write("# from 1955 the observed values of the Astronomical Almanac and the IERS.  Its\n")
        f.write(f"# predictions after {LAST_OBSERVED} are left out.\n")
        f.write(f"# Made by tools/peer_delta_t.py on {today}.\n")
        f.write("year\tdelta_t\n")
        for y, v in zip(years, values):
            f.write(f"{y}\t{v:.7f}\n")

    rng = random.Random(19)
    moments = [(y, "before") for y in (-3000.0, -2000.0, -1000.0)]
    moments += sorted((rng.uniform(FIRST_YEAR, LAST_OBSERVED), "table") for _ in range(120))
    with open(os.path.join(ROOT, "tests", "data", "peer_delta_t.tsv"), "w", encoding="utf-8") as f:
        f.write("# Delta T = TT - UT, seconds, at moments between the rows of data/delta_t.tsv,\n")
        f.write(f"# printed by {peer} (-pq) for the Julian day (UT);\n")
        f.write(f"# made by tools/peer_delta_t.py on {today}.\n")
        f.write("# where: inside the table's span, or before it.\n")
        f.write("jd_ut\tdelta_t\twhere\n")
        for y, where in moments:
            jd = round(JD_2000 + (y - 2000) * YEAR, 6)
            value = peer_rows(args.swetest, args.ephe, jd, 1, 1)[0]
            f.write(f"{jd:.6f}\t{value:.7f}\t{where}\n")


if __name__ == "__main__":
    main()
