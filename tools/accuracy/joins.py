#!/usr/bin/env python3
"""The steps of the default ephemeris's places where two segments of a fitted table meet.

For every join of the segment tables in the data files given (the bound where one segment of a
body's longitude, latitude or radius series ends and the next begins), the tool's apparent
geocentric longitude, latitude and declination (TT, --any-epoch) a microday either side; the
step is their difference less the motion over the two microdays (the longitude's by its speed;
the latitude's and declination's is below 1e-4' there).  Prints, per body and quantity, the
largest step in arcminutes and the join where it falls.

    tools/accuracy/joins.py [--astrekon build/dev/bin/astrekon] data/refitted-planet-segments.tsv \\
        data/refitted-segments.tsv
"""

import argparse
import csv
import io
import re
import subprocess

HALF = 1e-6  # days either side of a join
T0 = 2415020.0  # the tables' T: Julian centuries from JD 2415020.0


def joins(path):
    """{body: set of JDs (TT)} of every segment's start but each table's first."""
    out, body, first = {}, None, False
    with open(path, encoding="utf-8") as f:
        for line in f:
            header = re.match(r"^\[(\w+) (\w+)\]", line)
            if header:
                body, first = header.group(1).lower(), True
            elif line.strip() and line[0] != "#" and not line.startswith("n\t") and body:
                if not first:
                    out.setdefault(body, set()).add(T0 + 36525.0 * float(line.split("\t")[1]))
                first = False
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--astrekon", default="build/dev/bin/astrekon")
    ap.add_argument("tables", nargs="+", help="segment tables (data/refitted-*segments.tsv)")
    args = ap.parse_args()
    found = {}
    for path in args.tables:
        for body, jds in joins(path).items():
            found.setdefault(body, set()).update(jds)
    moments = [(b, jd) for b in sorted(found) for jd in sorted(found[b])]
    lines = "".join("--jd %.10f\n--jd %.10f\n" % (jd - HALF, jd + HALF) for _, jd in moments)
    out = subprocess.run([args.astrekon, "--batch", "--tt", "--any-epoch", "--format", "csv",
                          "--bodies", ",".join(sorted(found))], input=lines, capture_output=True,
                         text=True, check=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))
    if len(rows) != 2 * len(moments):
        raise SystemExit("joins.py: the tool gave %d rows for %d moments" % (len(rows), 2 * len(moments)))
    worst = {}
    for k, (b, jd) in enumerate(moments):
        before, after = rows[2 * k], rows[2 * k + 1]
        lon = (float(after[b + "_longitude"]) - float(before[b + "_longitude"]) + 180.0) % 360.0 - 180.0
        steps = {"longitude": lon - float(before[b + "_speed"]) * 2.0 * HALF,
                 "latitude": float(after[b + "_latitude"]) - float(before[b + "_latitude"]),
                 "declination": float(after[b + "_declination"]) - float(before[b + "_declination"])}
        for quantity, step in steps.items():
            step = abs(step) * 60.0
            if step > worst.get((b, quantity), (-1.0,))[0]:
                worst[(b, quantity)] = (step, jd)
    print("%d joins; the largest step, arcminutes (the join's JD, TT):\n" % len(moments))
    print("| body | longitude | latitude | declination |")
    print("| --- | ---: | ---: | ---: |")
    for b in sorted(found):
        print("| %s | %s |" % (b.capitalize(), " | ".join(
            "%.4f (%.2f)" % worst[(b, q)] for q in ("longitude", "latitude", "declination"))))


if __name__ == "__main__":
    main()
