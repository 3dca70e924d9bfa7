#!/usr/bin/env python3
"""The returns of the Moon's swinging points against a scan every minute.

Samples the true node's or the osculating apogee's longitude every minute from FROM to TO
(Julian days, TT), takes as natal longitudes the point's own at N moments spread evenly over the
span (so that some natal moments fall near the point's turns), and for each counts the minutes
at which the scan sees the longitude cross it; then pairs every such crossing with a return of
astrekon.find_returns within two minutes, and prints the crossings the scan has and the search
lacks ("missed") and the reverse ("extra").  It needs the Python package (PYTHONPATH=
build/dev/python) and NumPy.

    PYTHONPATH=build/dev/python tools/point_returns_scan.py [--point true_lilith|true_node]
        [--from JD] [--to JD] [--natal N]

The figures in docs/techniques.md (1990-1993):

    tools/point_returns_scan.py --point true_lilith --natal 2000
    tools/point_returns_scan.py --point true_node --natal 1000
"""

import argparse

import numpy as np

import astrekon
from astrekon import _astrekon, _checks

POINTS = {"true_lilith": astrekon.ChartPoint.TrueLilith, "true_node": astrekon.ChartPoint.TrueNode}
MINUTE = 1.0 / 1440.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--point", choices=sorted(POINTS), default="true_lilith")
    parser.add_argument("--from", dest="start", type=float, default=2447892.5)  # 1990-01-01
    parser.add_argument("--to", dest="end", type=float, default=2449353.5)  # 1994-01-01
    parser.add_argument("--natal", type=int, default=1000)
    args = parser.parse_args()
    point = POINTS[args.point]
    options = _checks._options(0.0, None, False, None, False, False)
    count = int((args.end - args.start) / MINUTE) + 1
    jd = args.start + MINUTE * np.arange(count)
    longitude = np.array([_astrekon.lunar_point_longitude(t, int(point), options) for t in jd])
    scanned = found = missed = extra = 0
    for k in range(args.natal):
        natal = float(longitude[int((k + 0.5) / args.natal * (count - 1))])
        d = np.remainder(longitude - natal + 180.0, 360.0) - 180.0
        sign = d < 0.0
        near = (np.abs(d[:-1]) < 90.0) & (np.abs(d[1:]) < 90.0)
        crossings = (jd[:-1] + MINUTE / 2.0)[(sign[:-1] != sign[1:]) & near]
        returns = [e.jd_tt for e in astrekon.find_returns(
            args.start, float(jd[-1]), point, natal, scale="tt")]
        scanned += len(crossings)
        found += len(returns)
        used = [False] * len(returns)
        for c in crossings:
            match = next((i for i, r in enumerate(returns) if not used[i] and abs(r - c) < 2 * MINUTE), None)
            if match is None:
                missed += 1
                print(f"missed: natal {natal:.6f}, the scan's crossing at JD {c:.5f}")
            else:
                used[match] = True
        extra += used.count(False)
    print(f"{args.point}: {args.natal} natal longitudes, {scanned} crossings scanned, {found} returns found, "
          f"{missed} missed, {extra} extra")


if __name__ == "__main__":
    main()
