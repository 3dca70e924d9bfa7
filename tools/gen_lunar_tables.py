#!/usr/bin/env python3
"""Writes src/engine/moon/lunar_tables.hpp: the coefficient tables of the lunar series and of the
true node, row by row from data/lunar-series.tsv (its tables: fundamental arguments, longitude
and distance terms, latitude terms, distance order, node terms).

Usage: tools/gen_lunar_tables.py [--out-dir DIR | DATA OUTPUT]
Re-running it on unchanged data gives an identical header.
"""

import cpp_header
import data_tables

DEFAULTS = [("data/lunar-series.tsv", "src/engine/moon/lunar_tables.hpp")]
MULTIPLIERS = ["n", "D", "M", "M'", "F"]


def number(text):
    """A coefficient as the literal the table writes, checked to be a number."""
    float(text)
    return text


def integer(text):
    return str(int(text))


def main():
    for job in cpp_header.jobs(__doc__, DEFAULTS):
        write_header(job.data, job.output)


def write_header(source, output):
    data = data_tables.DataFile(source)
    fundamental = data.table("fundamental arguments",
                             ["argument", "constant", "rate", "c2", "c3", "c4"]).rows
    longitude = data.table("longitude and distance terms",
                           MULTIPLIERS + ["longitude", "group", "distance"]).rows
    latitude = data.table("latitude terms", MULTIPLIERS + ["latitude"]).rows
    node = data.table("node terms", MULTIPLIERS + ["coefficient", "group"]).rows
    order = [int(r[0]) for r in data.table("distance order", ["n"]).rows]

    # Consistency of the data: rows numbered 1..n, the distance order naming exactly
    # the rows with a distance coefficient, each once.
    for name, rows in (("longitude", longitude), ("latitude", latitude), ("node", node)):
        if [int(r[0]) for r in rows] != list(range(1, len(rows) + 1)):
            raise SystemExit(f"the {name} rows are not numbered 1..{len(rows)}")
    with_distance = sorted(int(r[0]) for r in longitude if float(r[7]) != 0.0)
    if sorted(order) != with_distance or len(set(order)) != len(order):
        raise SystemExit("the distance order does not name each distance row once")

    comment = [
        cpp_header.banner(__file__, data),
        "// Coefficient tables of the lunar series and of the Moon's true node, one source row per",
        "// line in the source's column order.",
    ]
    body = []
    emit = body.append
    emit("// clang-format off")
    emit("// Fundamental arguments, degrees: constant, rate (degrees per century), and the")
    emit("// coefficients c2, c3, c4 of the polynomial part (c2 + c3 T + c4 T^2) T^2.")
    emit(f"inline constexpr FundamentalArgumentRow kFundamentalArguments[{len(fundamental)}] = {{")
    for row in fundamental:
        cells = ", ".join(number(c) for c in row[1:])
        emit(f"    {{{cells}}},  // {row[0]}")
    emit("};")
    emit("")
    emit("// Longitude and distance terms: n, multipliers of D, M, M', F, the longitude coefficient")
    emit("// (degrees), the longitude summation group, the distance coefficient (km; 0: none).")
    emit(f"inline constexpr LongitudeDistanceRow kLongitudeDistanceTerms[{len(longitude)}] = {{")
    for r in longitude:
        emit(f"    {{{integer(r[0])}, {integer(r[1])}, {integer(r[2])}, {integer(r[3])}, "
             f"{integer(r[4])}, {number(r[5])}, {integer(r[6])}, {number(r[7])}}},")
    emit("};")
    emit("")
    emit("// Latitude terms in summation order: n, multipliers of D, M, M', F, coefficient")
    emit("// (degrees).")
    emit(f"inline constexpr LatitudeRow kLatitudeTerms[{len(latitude)}] = {{")
    for r in latitude:
        emit(f"    {{{integer(r[0])}, {integer(r[1])}, {integer(r[2])}, {integer(r[3])}, "
             f"{integer(r[4])}, {number(r[5])}}},")
    emit("};")
    emit("")
    emit("// The rows n of the longitude and distance table whose distance terms are summed, in")
    emit("// summation order.")
    emit(f"inline constexpr int kDistanceOrder[{len(order)}] = {{")
    for i in range(0, len(order), 16):
        emit("    " + ", ".join(str(n) for n in order[i:i + 16]) + ",")
    emit("};")
    emit("")
    emit("// Node terms in summation order: n, multipliers of D, M, M', F, coefficient")
    emit("// (arcseconds), summation group.")
    emit(f"inline constexpr NodeRow kNodeTerms[{len(node)}] = {{")
    for r in node:
        emit(f"    {{{integer(r[0])}, {integer(r[1])}, {integer(r[2])}, {integer(r[3])}, "
             f"{integer(r[4])}, {number(r[5])}, {integer(r[6])}}},")
    emit("};")
    emit("// clang-format on")
    cpp_header.write(output, cpp_header.header(
        comment, "ASTREKON_ENGINE_MOON_LUNAR_TABLES_HPP", ['#include "engine/moon/lunar_rows.hpp"'], body))


if __name__ == "__main__":
    main()
