#!/usr/bin/env python3
"""Writes the expected local times of the zones of the world's most populous places, as Python's
zoneinfo gives them from the system's zone files, for time_zone_test to check the atlas's zone
reader against (where zoneinfo is not installed, the committed table stands in for it).

    tools/zoneinfo_offsets.py [--seed N] [--per-zone N] [OUTPUT]   (default tests/data/zone_offsets.tsv)

The zones: those of the places of data/places.tsv by falling population until 50 zones are
gathered, and Europe/Dublin (a negative daylight saving) and Pacific/Auckland (a southern one).
For each zone, moments drawn at random over 1800-2399:
  U  utc_seconds  offset  abbreviation                       (a moment: the offset in force)
  L  local_seconds  kind  offset_before  offset_after         (a wall-clock time)
and, for changes of offset found by a weekly scan, the wall-clock time halfway into each gap
or fold (kind S: skipped, R: repeated, N: unique).  Seconds count from 1970-01-01T00:00.
"""
import argparse
import datetime as dt
import pathlib
import random
import sys
import zoneinfo

ROOT = pathlib.Path(__file__).resolve().parent.parent
EPOCH = dt.datetime(1970, 1, 1)
UTC = dt.timezone.utc
FIRST = int((dt.datetime(1800, 1, 1) - EPOCH).total_seconds())
LAST = int((dt.datetime(2400, 1, 1) - EPOCH).total_seconds())
EXTRA = ["Europe/Dublin", "Pacific/Auckland"]


def zones_of_places(count):
    rows, zone = [], None
    for line in (ROOT / "data" / "places.tsv").read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            continue
        if line.startswith("@"):
            zone = line[1:]
            continue
        rows.append((int(line.split("\t")[3]), zone))
    rows.sort(key=lambda r: -r[0])
    zones = []
    for _, z in rows:
        if z not in zones:
            zones.append(z)
        if len(zones) == count:
            break
    return zones + [z for z in EXTRA if z not in zones]


def offset_at(zone, u):
    t = dt.datetime.fromtimestamp(u, UTC).astimezone(zone)
    return int(t.utcoffset().total_seconds()), t.tzname()


def local_kind(zone, local):
    """(kind, offset before, offset after) of a wall-clock time, by PEP 495's fold."""
    naive = EPOCH + dt.timedelta(seconds=local)
    offs = [int(naive.replace(tzinfo=zone, fold=f).utcoffset().total_seconds()) for f in (0, 1)]
    if offs[0] == offs[1]:
        return "N", offs[0], offs[1]
    back = dt.datetime.fromtimestamp(local - offs[0], UTC).astimezone(zone).replace(tzinfo=None)
    return ("R" if back == naive else "S"), offs[0], offs[1]


def changes(zone):
    """Moments (UT seconds) of the changes of offset over 1800-2399, by weeks and bisection."""
    week = 7 * 86400
    found, u, prev = [], FIRST, offset_at(zone, FIRST)[0]
    while u < LAST:
        nxt = min(u + week, LAST)
        cur = offset_at(zone, nxt)[0]
        if cur != prev:
            lo, hi = u, nxt
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if offset_at(zone, mid)[0] == prev:
                    lo = mid
                else:
                    hi = mid
            found.append((hi, prev, offset_at(zone, hi)[0]))
        u, prev = nxt, cur
    return found


def tzdata_version():
    zi = pathlib.Path(zoneinfo.TZPATH[0]) / "tzdata.zi" if zoneinfo.TZPATH else None
    if zi and zi.exists():
        first = zi.read_text().split("\n", 1)[0]
        if first.startswith("# version "):
            return first[len("# version "):]
    return "unknown"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, default=30)
    ap.add_argument("--per-zone", type=int, default=60)
    ap.add_argument("--changes", type=int, default=20, help="changes taken per zone")
    ap.add_argument("output", nargs="?", default=str(ROOT / "tests" / "data" / "zone_offsets.tsv"))
    args = ap.parse_args()
    rng = random.Random(args.seed)
    out = [
        "# Expected local times of zones, from Python's zoneinfo over the system's zone files.",
        f"# Written by tools/zoneinfo_offsets.py --seed {args.seed} --per-zone {args.per_zone}"
        f" --changes {args.changes}; tzdata {tzdata_version()}",
        "# Z zone | U utc_seconds offset abbreviation | L local_seconds kind offset_before offset_after",
    ]
    for name in zones_of_places(50):
        zone = zoneinfo.ZoneInfo(name)
        out.append(f"Z\t{name}")
        for _ in range(args.per_zone):
            u = rng.randrange(FIRST, LAST)
            off, abbr = offset_at(zone, u)
            out.append(f"U\t{u}\t{off}\t{abbr}")
        locals_ = [rng.randrange(FIRST, LAST) for _ in range(args.per_zone)]
        found = changes(zone)
        picked = rng.sample(found, min(args.changes, len(found)))
        for when, before, after in sorted(picked):
            # halfway into the gap or the fold, and just outside it on both sides
            lo, hi = sorted((when + before, when + after))
            locals_ += [(lo + hi) // 2, lo - 1, hi]
        for local in locals_:
            kind, a, b = local_kind(zone, local)
            out.append(f"L\t{local}\t{kind}\t{a}\t{b}")
    text = "\n".join(out) + "\n"
    if args.output == "-":
        sys.stdout.write(text)
    else:
        tmp = pathlib.Path(args.output + ".part")
        tmp.write_text(text)
        tmp.replace(args.output)


if __name__ == "__main__":
    main()
