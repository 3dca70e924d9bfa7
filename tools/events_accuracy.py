#!/usr/bin/env python3
"""The events of `astrekon events` against a reference set of tools/peer_events.py.

Runs the tool (times in TT, CSV) over every span of the reference file for the bodies it
holds (the Sun, the Moon and Mercury to Saturn, or to Vesta with peer_events.py --all-bodies),
pairs each reference event with the nearest event of the same body, kind and sign, and prints
per kind the count, the median, p99 and worst difference in minutes, and the events either side
has that the other lacks (no partner within half a day).

    tools/events_accuracy.py [--astrekon build/dev/bin/astrekon] [--as-written]
                             [--starts DAYS,DAYS,...] [REFERENCE]

The tool's default ephemeris, the refitted one, or with --as-written the written tables.  With
--starts each span is searched once from each of the given numbers of days after its start
(0: the span's own start), the events compared over the part searched; the table gives the
median and p99 of the first start and the worst over all of them, and "moved" the most that one
reference event's time changed between the starts, in seconds (a search whose events did not
depend on its window moves none).

The accuracy over 1800-2200 in docs/events-accuracy.md:

    tools/peer_events.py --from 1800 --to 2200 -o /tmp/peer_1800_2200.tsv
    tools/events_accuracy.py /tmp/peer_1800_2200.tsv
    tools/peer_events.py --all-bodies --from 1800 --to 2200 -o /tmp/peer_all_1800_2200.tsv
    tools/events_accuracy.py /tmp/peer_all_1800_2200.tsv
"""

import argparse
import bisect
import collections
import csv
import datetime
import io
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
SIGNS = ["Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio",
         "Sagittarius", "Capricorn", "Aquarius", "Pisces"]
ABBREVIATIONS = ["Ari", "Tau", "Gem", "Can", "Leo", "Vir", "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"]
UNPAIRED = 0.5  # days


def compared(body, kind):
    """Whether the reference holds this kind of event of this body."""
    if body == "Sun":
        return kind == "ingress"
    if body == "Moon":
        return kind != "ingress"
    return kind.startswith("station")


def read_reference(path):
    spans, rows = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "# span":
                spans.append((float(fields[1]), float(fields[2])))
            elif not line.startswith("#") and line.strip():
                rows.append((fields[0], fields[1], fields[2], float(fields[3])))
    return spans, rows


def iso(jd):
    base = datetime.datetime(2000, 1, 1, 12)
    return (base + datetime.timedelta(days=jd - 2451545.0)).strftime("%Y-%m-%dT%H:%M:%S")


def found_events(exe, start, end, bodies, as_written=False):
    out = subprocess.run([exe, "events", "--tt", "--format", "csv", "--bodies", bodies,
                          "--from", iso(start), "--to", iso(end)]
                         + (["--as-written"] if as_written else []), check=True,
                         capture_output=True, text=True).stdout
    rows = []
    for r in csv.DictReader(io.StringIO(out)):
        if not compared(r["body"], r["event"]):
            continue
        sign = SIGNS[ABBREVIATIONS.index(r["sign"])] if r["event"] == "ingress" else "-"
        rows.append((r["event"], r["body"], sign, float(r["jd_tt"])))
    return rows


def nearest(times, t):
    i = bisect.bisect_left(times, t)
    return min((abs(times[j] - t) for j in (i - 1, i) if 0 <= j < len(times)), default=1e9)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--astrekon", default=os.path.join(ROOT, "build", "dev", "bin", "astrekon"))
    ap.add_argument("--as-written", action="store_true",
                    help="the written tables in place of the refitted ephemeris")
    ap.add_argument("--starts", default="0",
                    help="days after each span's start to search from, comma-separated")
    ap.add_argument("reference", nargs="?",
                    default=os.path.join(ROOT, "tests", "data", "peer_events.tsv"))
    args = ap.parse_args()
    spans, reference = read_reference(args.reference)
    starts = [float(x) for x in args.starts.split(",")]
    bodies = ",".join(sorted({body.lower() for _, body, _, _ in reference}))

    def by_key(rows):
        d = collections.defaultdict(list)
        for kind, body, sign, t in rows:
            d[(kind, body, sign)].append(t)
        for v in d.values():
            v.sort()
        return d

    def label_of(kind, body):
        return f"{body} {kind}" if body != "Sun" else "Sun ingress"

    ref_times = by_key(reference)
    errors = [collections.defaultdict(list) for _ in starts]
    worst = collections.defaultdict(float)
    missing = collections.Counter()
    extra = collections.Counter()
    paired = collections.defaultdict(list)  # reference event -> the times found for it
    for n, shift in enumerate(starts):
        searched = [(start + shift, end) for start, end in spans]
        ours = []
        for start, end in searched:
            ours += [e for e in found_events(args.astrekon, start, end, bodies, args.as_written)
                     if start <= e[3] < end]
        our_times = by_key(ours)
        for kind, body, sign, t in reference:
            if not any(s <= t < e for s, e in searched):
                continue
            key = (kind, body, sign)
            times = our_times[key]
            i = bisect.bisect_left(times, t)
            near = min((times[j] for j in (i - 1, i) if 0 <= j < len(times)),
                       key=lambda x: abs(x - t), default=None)
            label = label_of(kind, body)
            if near is None or abs(near - t) > UNPAIRED:
                missing[label] += 1
            else:
                errors[n][label].append(abs(near - t) * 1440.0)
                worst[label] = max(worst[label], abs(near - t) * 1440.0)
                paired[(key, t)].append(near)
        for kind, body, sign, t in ours:
            # An event this close to a span's end may have its partner just outside it.
            if any(s + UNPAIRED <= t < e - UNPAIRED for s, e in searched):
                if nearest(ref_times[(kind, body, sign)], t) > UNPAIRED:
                    extra[label_of(kind, body)] += 1
    moved = collections.defaultdict(float)
    for ((kind, body, _), _), times in paired.items():
        moved[label_of(kind, body)] = max(moved[label_of(kind, body)],
                                          (max(times) - min(times)) * 86400.0)
    print(f"{len(reference)} reference events in {len(spans)} spans, searched from "
          + ", ".join(f"{x:g}" for x in starts) + " days after each span's start")
    print(f"{'kind':32} {'count':>6} {'median':>8} {'p99':>8} {'worst':>8} {'moved s':>8} "
          f"{'missing':>8} {'extra':>6}")
    for label in sorted(set(errors[0]) | set(worst) | set(missing) | set(extra)):
        e = sorted(errors[0][label])
        if e:
            p99 = e[min(len(e) - 1, int(0.99 * len(e)))]
            print(f"{label:32} {len(e):6d} {e[len(e) // 2]:8.3f} {p99:8.3f} {worst[label]:8.3f} "
                  f"{moved[label]:8.3f} {missing[label]:8d} {extra[label]:6d}")
        else:
            print(f"{label:32} {0:6d} {'':8} {'':8} {'':8} {'':8} {missing[label]:8d} "
                  f"{extra[label]:6d}")
    return 1 if missing or extra else 0


if __name__ == "__main__":
    sys.exit(main())
