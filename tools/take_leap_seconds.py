#!/usr/bin/env python3
"""Takes the days that ended with a leap second from the IERS list: data/leap_seconds.tsv.

The IERS Earth Orientation Center publishes the leap seconds of UTC in the file
leap-seconds.list (updated with each Bulletin C); Debian's tzdata ships it as
/usr/share/zoneinfo/leap-seconds.list.  Each of its rows is an NTP timestamp (seconds since
1900-01-01 0h UTC) and TAI - UTC from that moment on; every row after the first (1972-01-01,
TAI - UTC = 10 s, where the list starts) follows a day whose last minute had a second 60.  The
data file holds those days and the TAI - UTC after them, and the list's update and expiry.

    tools/take_leap_seconds.py [--list PATH]
"""

import argparse
import datetime
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
NTP_EPOCH = datetime.datetime(1900, 1, 1)


def ntp_day(seconds):
    return (NTP_EPOCH + datetime.timedelta(seconds=int(seconds))).date()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--list", default="/usr/share/zoneinfo/leap-seconds.list")
    args = ap.parse_args()
    rows, updated, expires = [], None, None
    with open(args.list, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#$"):
                updated = ntp_day(line[2:].split()[0])
            elif line.startswith("#@"):
                expires = ntp_day(line[2:].split()[0])
            elif line.strip() and not line.startswith("#"):
                seconds, offset = line.split()[:2]
                rows.append((ntp_day(seconds), int(offset)))
    steps = list(zip(rows, rows[1:]))
    if any(b[1] - a[1] != 1 for a, b in steps):
        raise SystemExit(f"{args.list}: a step of TAI - UTC other than one second")
    today = datetime.date.today().isoformat()
    with open(os.path.join(ROOT, "data", "leap_seconds.tsv"), "w", encoding="utf-8") as f:
        f.write("# The days of UTC that ended with a leap second (23:59:60), and TAI - UTC in\n")
        f.write("# seconds after it.\n")
        f.write("# From the IERS list leap-seconds.list (Earth Orientation Center, Paris\n")
        f.write(f"# Observatory; updated {updated}, valid until {expires}), as Debian's tzdata\n")
        f.write(f"# ships it in {args.list}.\n")
        f.write(f"# Made by tools/take_leap_seconds.py on {today}.\n")
        f.write("day\ttai_minus_utc\n")
        for (_, _), (start, offset) in steps:
            f.write(f"{start - datetime.timedelta(days=1)}\t{offset}\n")


if __name__ == "__main__":
    main()
