#!/usr/bin/env python3
"""Writes src/engine/planets/element_table.hpp from data/mean-orbital-elements.tsv.

The data file holds the mean orbital elements of bodies 3 to 15 as cubic polynomials in T, one
line per body and element (body, name, element, c0, c1, c2, c3; the semi-major axis a constant).
Every value is copied as the literal it is written with.  Re-run after editing the data:

    python3 tools/gen_element_table.py [--out-dir DIR | DATA OUTPUT]
"""
import os
import sys

import cpp_header
import data_tables

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ELEMENTS = ["mean longitude", "longitude of perihelion", "longitude of node", "eccentricity",
            "inclination", "semi-major axis"]
FIELDS = ["mean_longitude", "perihelion", "node", "eccentricity", "inclination"]
COLUMNS = ["body", "name", "element", "c0", "c1", "c2", "c3"]
DEFAULTS = [("data/mean-orbital-elements.tsv", "src/engine/planets/element_table.hpp")]


def read_rows(data):
    """The rows of the data file as (body index, name, {element: [c0, c1, c2, c3]})."""
    path = data.path
    bodies = {}
    order = []
    for row in data.table(None, COLUMNS).rows:
        index, name, element = int(row[0]), row[1], row[2]
        if element not in ELEMENTS:
            sys.exit(f"{path}: unknown element {element!r}")
        if index not in bodies:
            bodies[index] = (name, {})
            order.append(index)
        bodies[index][1][element] = row[3:]
    if order != list(range(3, 16)):
        sys.exit(f"{path}: expected bodies 3..15 in order, found {order}")
    for index in order:
        name, rows = bodies[index]
        if list(rows) != ELEMENTS:
            sys.exit(f"{path}: body {index} has elements {list(rows)}")
        for element in ELEMENTS[:-1]:
            if len(rows[element]) != 4 or not all(rows[element]):
                sys.exit(f"{path}: body {index} {element}: {rows[element]}")
        if not rows["semi-major axis"][0] or any(rows["semi-major axis"][1:]):
            sys.exit(f"{path}: body {index} semi-major axis: {rows['semi-major axis']}")
    return [(index, bodies[index][0], bodies[index][1]) for index in order]


def main():
    for job in cpp_header.jobs(__doc__, DEFAULTS):
        write_header(job.data, job.output)


def write_header(source, target):
    data = data_tables.DataFile(source)
    rows = read_rows(data)
    comment = [
        cpp_header.banner(__file__, data),
        "//",
        "// Polynomials of the mean orbital elements of bodies 3 to 15 in T, Julian centuries since",
        "// JD 2415020.0.  Each group holds the constant term and the coefficients of T, T squared",
        "// and T cubed.  Angles in degrees (per century to the power of the term), the eccentricity",
        "// a pure number, the semi-major axis in AU.",
    ]
    body = [
        "// c0 + c1 T + c2 T^2 + c3 T^3.",
        "struct ElementPolynomial {",
        "  double c0, c1, c2, c3;",
        "};",
        "",
        "struct ElementRow {",
    ]
    body += [f"  ElementPolynomial {field};" for field in FIELDS]
    body += [
        "  double semi_major_axis;",
        "};",
        "",
        "// The first row is body 3; row i holds body i + 3.",
        "inline constexpr int kFirstElementBody = 3;",
        "",
        "// clang-format off",
        f"inline constexpr std::array<ElementRow, {len(rows)}> kElementTable = {{{{",
    ]
    literal = cpp_header.double_literal
    for index, name, elements in rows:
        body.append(f"    {{  // {index} {name}")
        for element in ELEMENTS[:-1]:
            c = ", ".join(literal(v) for v in elements[element])
            body.append(f"        {{{c}}},  // {element}")
        a = literal(elements["semi-major axis"][0])
        body.append(f"        {a}}},  // semi-major axis")
    body += ["}};", "// clang-format on"]
    cpp_header.write(target, cpp_header.header(
        comment, "ASTREKON_ENGINE_PLANETS_ELEMENT_TABLE_HPP", ["#include <array>"], body))


if __name__ == "__main__":
    main()
