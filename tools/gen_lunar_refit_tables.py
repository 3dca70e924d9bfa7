#!/usr/bin/env python3
"""Writes the refitted Moon's headers: src/engine/moon/lunar_refit_tables.hpp, the rows of the
Moon's latitude of the single-precision refitted path and the span they apply to, from
data/refitted-lunar-latitude.tsv (its tables: span, latitude terms), which
tools/fit/fit_moon.py fits; and src/engine/moon/lunar_series_refit_tables.hpp, the default
ephemeris's corrections of the fundamental arguments and its longitude and latitude rows, from
data/refitted-lunar-series.tsv (span, argument corrections, longitude terms, latitude terms),
which tools/fit/fit_lunar_series.py fits.

Usage: tools/gen_lunar_refit_tables.py [--out-dir DIR | DATA OUTPUT]
Re-running it on unchanged data gives an identical header.
"""

import cpp_header
import data_tables
from gen_lunar_tables import MULTIPLIERS, integer, number

DEFAULTS = [("data/refitted-lunar-latitude.tsv", "src/engine/moon/lunar_refit_tables.hpp"),
            ("data/refitted-lunar-series.tsv", "src/engine/moon/lunar_series_refit_tables.hpp")]
# The corrected arguments, in the order of the written table of fundamental arguments.
CORRECTED = ["L'", "M", "M'", "D", "F"]


def main():
    for job in cpp_header.jobs(__doc__, DEFAULTS):
        write_header(job.data, job.output, job.path)


def span_of(data):
    span = data.table("span", ["from", "to"]).rows
    if len(span) != 1 or not float(span[0][0]) < float(span[0][1]):
        raise SystemExit("the span is not one row with from before to")
    return span[0]


def rows_of(data, kind):
    rows = data.table(kind + " terms", MULTIPLIERS + [kind]).rows
    if [int(r[0]) for r in rows] != list(range(1, len(rows) + 1)):
        raise SystemExit(f"the {kind} rows are not numbered 1..{len(rows)}")
    return rows


def term_rows(row_type, name, rows):
    lines = [f"inline constexpr {row_type} {name}[{len(rows)}] = {{"]
    for r in rows:
        lines.append(f"    {{{integer(r[0])}, {integer(r[1])}, {integer(r[2])}, {integer(r[3])}, "
                     f"{integer(r[4])}, {number(r[5])}}},")
    return lines + ["};"]


def write_header(source, output, path):
    data = data_tables.DataFile(source)
    names = [t.name for t in data.tables]
    span = span_of(data)
    body = [
        "// clang-format off",
    ]
    if "argument corrections" not in names:
        body += [
            "// The span of the rows, T in Julian centuries since JD 2415020.0: from (included) to",
            "// (excluded).",
            f"inline constexpr double kRefittedLunarFrom = {cpp_header.double_literal(span[0])};",
            f"inline constexpr double kRefittedLunarTo = {cpp_header.double_literal(span[1])};",
            "",
            "// Latitude rows added to the written sum, in summation order: n, multipliers of D, M, M',",
            "// F, coefficient (degrees).",
        ]
        body += term_rows("LatitudeRow", "kRefittedLatitudeTerms", rows_of(data, "latitude"))
    else:
        corrections = data.table("argument corrections",
                                 ["argument", "constant", "rate", "c2", "c3", "c4"]).rows
        if [r[0] for r in corrections] != CORRECTED:
            raise SystemExit("the argument corrections are not those of " + ", ".join(CORRECTED))
        body += [
            "// The span the default Moon takes the corrections and rows over, T in Julian centuries",
            "// since JD 2415020.0: from (included) to (excluded).",
            f"inline constexpr double kLunarSeriesFrom = {cpp_header.double_literal(span[0])};",
            f"inline constexpr double kLunarSeriesTo = {cpp_header.double_literal(span[1])};",
            "",
            "// Added to the fundamental arguments L', M, M', D, F: constant, rate (degrees per",
            "// century), c2, c3, c4 of constant + rate T + (c2 + c3 T + c4 T^2) T^2, degrees.",
            f"inline constexpr FundamentalArgumentRow kArgumentCorrections[{len(CORRECTED)}] = {{",
        ]
        for r in corrections:
            body.append("    {" + ", ".join(number(c) for c in r[1:]) + f"}},  // {r[0]}")
        body += ["};", "",
                 "// Rows added to the written longitude sum, then to the latitude sum, in summation",
                 "// order: n, multipliers of D, M, M', F, coefficient (degrees)."]
        body += term_rows("PeriodicRow", "kSeriesLongitudeTerms", rows_of(data, "longitude"))
        body += term_rows("PeriodicRow", "kSeriesLatitudeTerms", rows_of(data, "latitude"))
    body += ["// clang-format on"]
    comment = [cpp_header.banner(__file__, data)]
    comment += ["// " + line for line in data.comments]
    cpp_header.write(output, cpp_header.header(
        comment, cpp_header.guard(path), ['#include "engine/moon/lunar_rows.hpp"'], body))


if __name__ == "__main__":
    main()
