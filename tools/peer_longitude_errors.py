#!/usr/bin/env python3
"""The largest longitude error of each body against the independent ephemeris over a span.

Runs the astrekon tool (--tt, a CSV range at a fixed step) and compares each body's apparent
longitude with that of the library behind Debian's swetest (through tools/peer_events.py's
Peer), printing the largest difference in arcminutes and its moment.  It gives the bounds that
tests/aspect_peer_test.cpp uses over 2100-2200, which the accuracy tables (1800-2100) leave out:

    tools/peer_longitude_errors.py build/dev/bin/astrekon --from 2100-01-01 --to 2199-12-31
"""

import argparse
import csv
import io
import subprocess

from peer_events import Peer, signed

BODIES = {"sun": 0, "moon": 1, "mercury": 2, "venus": 3, "mars": 4, "jupiter": 5, "saturn": 6,
          "uranus": 7, "neptune": 8, "pluto": 9}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("astrekon")
    ap.add_argument("--from", dest="first", default="2100-01-01")
    ap.add_argument("--to", default="2199-12-31")
    ap.add_argument("--step", default="5d")
    ap.add_argument("--ephe", default="/usr/share/libswe/ephe")
    args = ap.parse_args()
    out = subprocess.run([args.astrekon, "--tt", "--from", args.first, "--to", args.to, "--step",
                          args.step, "--bodies", ",".join(BODIES), "--format", "csv"],
                         check=True, capture_output=True, text=True).stdout
    rows = list(csv.DictReader(io.StringIO(out)))
    peer = Peer(args.ephe)
    for name, number in BODIES.items():
        worst, when = 0.0, 0.0
        for r in rows:
            jd = float(r["jd_tt"])
            error = abs(signed(float(r[name + "_longitude"]) - peer.calc(jd, number)[0])) * 60.0
            if error > worst:
                worst, when = error, jd
        print(f"{name:8s} {worst:6.2f}' at JD {when:.1f}")


if __name__ == "__main__":
    main()
