#!/usr/bin/env python3
"""Writes src/api/delta_t_table.hpp from data/delta_t.tsv.

The file holds Delta T = TT - UT in seconds at the start of consecutive years (year, delta_t);
each value is copied as the literal it is written with.  Re-run after editing the data:

    python3 tools/gen_delta_t.py [--out-dir DIR | DATA OUTPUT]
"""
import sys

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
        f"// told in the data file.  Years {rows[0][0]} to {rows[-1][0]}.",
    ]
    body = [
        f"inline constexpr int kDeltaTFirstYear = {rows[0][0]};",
        "",
        "// clang-format off",
        f"inline constexpr std::array<double, {len(rows)}> kDeltaTTable = {{{{",
    ]
    for year, value in rows:
        body.append(f"    {cpp_header.double_literal(value)},  // {year}")
    body += ["}};", "// clang-format on"]
    cpp_header.write(target, cpp_header.header(
        comment, cpp_header.guard(path), ["#include <array>"], body))


if __name__ == "__main__":
    main()
