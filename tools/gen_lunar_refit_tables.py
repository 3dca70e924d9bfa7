#!/usr/bin/env python3
"""Writes src/engine/moon/lunar_refit_tables.hpp: the refitted ephemeris's rows of the Moon's
latitude and the span they apply to, from data/refitted-lunar-latitude.tsv (its tables: span,
latitude terms), which tools/fit/fit_moon.py fits.

Usage: tools/gen_lunar_refit_tables.py [--out-dir DIR | DATA OUTPUT]
Re-running it on unchanged data gives an identical header.
"""

import cpp_header
import data_tables
from gen_lunar_tables import MULTIPLIERS, integer, number

DEFAULTS = [("data/refitted-lunar-latitude.tsv", "src/engine/moon/lunar_refit_tables.hpp")]


def main():
    for job in cpp_header.jobs(__doc__, DEFAULTS):
        write_header(job.data, job.output, job.path)


def write_header(source, output, path):
    data = data_tables.DataFile(source)
    span = data.table("span", ["from", "to"]).rows
    latitude = data.table("latitude terms", MULTIPLIERS + ["latitude"]).rows
    if len(span) != 1 or not float(span[0][0]) < float(span[0][1]):
        raise SystemExit("the span is not one row with from before to")
    if [int(r[0]) for r in latitude] != list(range(1, len(latitude) + 1)):
        raise SystemExit(f"the latitude rows are not numbered 1..{len(latitude)}")

    comment = [cpp_header.banner(__file__, data)]
    comment += ["// " + line for line in data.comments]
    body = [
        "// clang-format off",
        "// The span of the rows, T in Julian centuries since JD 2415020.0: from (included) to",
        "// (excluded).",
        f"inline constexpr double kRefittedLunarFrom = {cpp_header.double_literal(span[0][0])};",
        f"inline constexpr double kRefittedLunarTo = {cpp_header.double_literal(span[0][1])};",
        "",
        "// Latitude rows added to the written sum, in summation order: n, multipliers of D, M, M',",
        "// F, coefficient (degrees).",
        f"inline constexpr LatitudeRow kRefittedLatitudeTerms[{len(latitude)}] = {{",
    ]
    for r in latitude:
        body.append(f"    {{{integer(r[0])}, {integer(r[1])}, {integer(r[2])}, {integer(r[3])}, "
                    f"{integer(r[4])}, {number(r[5])}}},")
    body += ["};", "// clang-format on"]
    cpp_header.write(output, cpp_header.header(
        comment, cpp_header.guard(path), ['#include "engine/moon/lunar_rows.hpp"'], body))


if __name__ == "__main__":
    main()
