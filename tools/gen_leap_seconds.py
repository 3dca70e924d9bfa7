#!/usr/bin/env python3
"""Writes src/api/leap_second_table.hpp from data/leap_seconds.tsv.

The file holds the days of UTC that ended with a leap second (day as YYYY-MM-DD, and TAI - UTC
after it); the header keeps the days, as the numbers YYYYMMDD in increasing order, for the
reader of moments' texts, which takes a second 60 only in those days' last minute.  Re-run
after editing the data:

    python3 tools/gen_leap_seconds.py [--out-dir DIR | DATA OUTPUT]
"""
import re
import sys

import cpp_header
import data_tables

DEFAULTS = [("data/leap_seconds.tsv", "src/api/leap_second_table.hpp")]
DAY = re.compile(r"(\d{4})-(\d{2})-(\d{2})")


def read_days(data):
    days = []
    for day, _ in data.table(None, ["day", "tai_minus_utc"]).rows:
        match = DAY.fullmatch(day)
        if not match:
            sys.exit(f"{data.path}: {day!r} is not YYYY-MM-DD")
        days.append((day, int("".join(match.groups()))))
    if [n for _, n in days] != sorted({n for _, n in days}):
        sys.exit(f"{data.path}: the days are not in increasing order, each once")
    return days


def main():
    for job in cpp_header.jobs(__doc__, DEFAULTS):
        write_header(job.data, job.output, job.path)


def write_header(source, target, path):
    data = data_tables.DataFile(source)
    days = read_days(data)
    comment = [
        cpp_header.banner(__file__, data),
        "//",
        "// The days of UTC that ended with a leap second, as YYYYMMDD in increasing order; where",
        f"// they come from is told in the data file.  {days[0][0]} to {days[-1][0]}.",
    ]
    body = [
        "// clang-format off",
        f"inline constexpr std::array<int32_t, {len(days)}> kLeapSecondDays = {{{{",
    ]
    body += [f"    {number}," for _, number in days]
    body += ["}};", "// clang-format on"]
    cpp_header.write(target, cpp_header.header(
        comment, cpp_header.guard(path), ["#include <array>", "#include <cstdint>"], body))


if __name__ == "__main__":
    main()
