#!/usr/bin/env python3
"""Writes src/api/delta_t_table.hpp from data/delta_t.tsv.

The file holds Delta T = TT - UT in seconds at the start of consecutive years (year, delta_t);
each value is written as a whole number of tenths of a microsecond (every value has at most
seven decimals), which the library divides by 1e7: one rounding, to the double nearest the
decimal as written, the value its literal would have.  Whole numbers, unlike the doubles, pack
small in the WebAssembly module (gzipped 13 KB where the doubles took 20 KB).  Re-run after
editing the data:

    python3 tools/gen_delta_t.py [--out-dir DIR | DATA OUTPUT]
"""
import sys
from decimal import Decimal, InvalidOperation

import cpp_header
import data_tables

DEFAULTS = [("data/delta_t.tsv", "src/api/delta_t_table.hpp")]


def read_rows(data):
    rows = [(int(y), v) for y, v in data.table(None, ["year", "delta_t"]).rows]
    for (y0, _), (y1, _) in zip(rows, rows[1:]):
        if y1 != y0 + 1:
            sys.exit(f"{data.path}: year {y1} does not follow {y0}")
    if len(rows) < 12:
        sys.exit(f"{data.path}: fewer than twelve years")
    return rows


UNITS_PER_SECOND = 10**7


def tenths_of_microseconds(path, year, text):
    """The whole number of 1e-7 s that the decimal `text` (seconds) is exactly."""
    try:
        value = Decimal(cpp_header.double_literal(text))
    except InvalidOperation:
        sys.exit(f"{path}: year {year}: not a number: {text}")
    units = value * UNITS_PER_SECOND
    if units != units.to_integral_value() or abs(units) >= 2**53:
        sys.exit(f"{path}: year {year}: {text} is not a whole number of 1e-7 s within 2^53")
    return int(units)


def main():
    for job in cpp_header.jobs(__doc__, DEFAULTS):
        write_header(job.data, job.output, job.path)


def write_header(source, target, path):
    data = data_tables.DataFile(source)
    rows = read_rows(data)
    comment = [
        cpp_header.banner(__file__, data),
        "//",
        "// Delta T = TT - UT, seconds, at the start of each year from kDeltaTFirstYear on (the",
        "// moment JD 2451544.5 + (year - 2000) * 365.2425, UT); where the values come from is",
        f"// told in the data file.  Years {rows[0][0]} to {rows[-1][0]}.  The values are whole",
        "// numbers of tenths of a microsecond: divided by kDeltaTUnitsPerSecond (one rounding),",
        "// each gives the double nearest the decimal of the data file.",
    ]
    body = [
        f"inline constexpr int kDeltaTFirstYear = {rows[0][0]};",
        f"inline constexpr double kDeltaTUnitsPerSecond = {UNITS_PER_SECOND}.0;",
        "",
        "// clang-format off",
        f"inline constexpr std::array<std::int64_t, {len(rows)}> kDeltaTTable = {{{{",
    ]
    for year, value in rows:
        body.append(f"    {tenths_of_microseconds(data.path, year, value)},  // {year}")
    body += ["}};", "// clang-format on"]
    cpp_header.write(target, cpp_header.header(
        comment, cpp_header.guard(path), ["#include <array>", "#include <cstdint>"], body))


if __name__ == "__main__":
    main()
