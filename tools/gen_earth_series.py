#!/usr/bin/env python3
"""Writes src/engine/sun/earth_longitude_series.hpp from data/vsop87-earth-longitude.tsv.

The file holds the abridged series of the Earth's heliocentric ecliptic longitude, one term a
line (group, n, A, B, K).  Every value is copied as the literal it is written with, so the
compiled table holds exactly the doubles those literals denote.  Re-run after editing the data:

    python3 tools/gen_earth_series.py [--out-dir DIR | DATA OUTPUT]
"""
import os
import sys

import cpp_header
import data_tables

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GROUPS = ["L0", "L1", "L2", "L3", "L4", "L5"]
DEFAULTS = [("data/vsop87-earth-longitude.tsv", "src/engine/sun/earth_longitude_series.hpp")]


def read_terms(data):
    path = data.path
    terms = []
    for fields in data.table(None, ["group", "n", "A", "B", "K"]).rows:
        if fields[0] not in GROUPS:
            sys.exit(f"{path}: bad row {fields}")
        terms.append((GROUPS.index(fields[0]), int(fields[1]), fields[2], fields[3], fields[4]))
    # Rows must come group by group, numbered 1, 2, ... within each group.
    expected_n = {}
    last_group = 0
    for group, n, *_ in terms:
        if group < last_group or n != expected_n.get(group, 0) + 1:
            sys.exit(f"{path}: rows out of order at {GROUPS[group]} {n}")
        expected_n[group] = n
        last_group = group
    return terms


def main():
    for job in cpp_header.jobs(__doc__, DEFAULTS):
        write_header(job.data, job.output)


def write_header(source, target):
    data = data_tables.DataFile(source)
    terms = read_terms(data)
    sizes = [sum(1 for t in terms if t[0] == g) for g in range(len(GROUPS))]
    comment = [
        cpp_header.banner(__file__, data),
        "//",
        "// The abridged series of the Earth's heliocentric ecliptic longitude, mean equinox and",
        "// ecliptic of date: six groups L0..L5 of terms A cos(B + K tau), with A in 1e-8 radian,",
        "// B in radians, K in radians per Julian millennium and tau in Julian millennia since",
        "// JD 2451545.0.  Group sizes: " + ", ".join(f"{g} {s}" for g, s in zip(GROUPS, sizes)) + ".",
    ]
    body = [
        "struct EarthLongitudeTerm {",
        "  int group;  // 0..5 for L0..L5",
        "  int n;      // term number within its group, from 1",
        "  double a;   // amplitude, 1e-8 radian",
        "  double b;   // phase, radians",
        "  double k;   // frequency, radians per Julian millennium",
        "};",
        "",
        f"inline constexpr int kEarthLongitudeGroups = {len(GROUPS)};",
        "",
        "// clang-format off",
        f"inline constexpr std::array<EarthLongitudeTerm, {len(terms)}> kEarthLongitudeSeries = {{{{",
        "    // group, n, A, B, K",
    ]
    literal = cpp_header.double_literal
    for group, n, a, b, k in terms:
        body.append(f"    {{{group}, {n}, {literal(a)}, {literal(b)}, {literal(k)}}},")
    body += ["}};", "// clang-format on"]
    cpp_header.write(target, cpp_header.header(
        comment, "ASTREKON_ENGINE_SUN_EARTH_LONGITUDE_SERIES_HPP", ["#include <array>"], body))


if __name__ == "__main__":
    main()
