#!/usr/bin/env python3
"""Writes src/engine/minor/minor_tables.hpp, the segment tables of the fitted series of Chiron, Ceres,
Pallas, Juno and Vesta, from the markdown tables of the design text.

Usage: tools/gen_minor_tables.py [TEXT [OUTPUT]]
  TEXT    the markdown text (default: found by tools/reference_text.py in ../shared/ beside
          the repository, or ASTREKON_REFERENCE_TEXT)
  OUTPUT  the header to write (default: src/engine/minor/minor_tables.hpp in the repository)

Re-running it on the same text gives the same header byte for byte.
"""

import os
import re
import sys

import cpp_header
import reference_text

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUTPUT = os.path.join(REPO, "src", "engine", "minor", "minor_tables.hpp")

BODIES = ["Chiron", "Ceres", "Pallas", "Juno", "Vesta"]
SERIES = ["longitude", "latitude", "radius"]
COEFFICIENTS = ["c0", "s1", "c1", "s2", "c2", "s3", "c3", "s4", "c4", "s5", "c5", "s6"]
COLUMNS = ["n", "from", "to", "t0", "scale", "divisor"] + COEFFICIENTS

# Juno's latitude table comes without time scales.  These were fitted, segment by segment, to
# Juno's residual heliocentric latitude from a modern ephemeris over 1900-2000, each segment
# keeping its given origin, divisor and coefficients; they are not part of the original fits.
JUNO_LATITUDE_SCALES = ["0.006934", "0.021371", "0.006960", "0.021508",
                        "0.021787", "0.006958", "0.022378", "0.006902"]


def fail(message):
    sys.stderr.write("gen_minor_tables: " + message + "\n")
    sys.exit(1)


def body_sections(lines):
    """Maps each body name to the lines of its section (from its heading to the next)."""
    sections = {}
    current = None
    for line in lines:
        if line.startswith("# "):
            match = re.match(r"^# [^:]*: (\w+)\s*$", line)
            current = match.group(1) if match and match.group(1) in BODIES else None
            if current:
                sections[current] = []
            continue
        if current:
            sections[current].append(line)
    for body in BODIES:
        if body not in sections:
            fail("no section for " + body)
    return sections


def split_row(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def tables_of(section):
    """Yields (series name, header, rows) for every table of a section.  A table belongs to the
    series that the last paragraph before it names."""
    paragraph = ""
    i = 0
    while i < len(section):
        line = section[i]
        if line.startswith("|"):
            header = split_row(line)
            rows = []
            i += 2  # the header and the separator line
            while i < len(section) and section[i].startswith("|"):
                rows.append(split_row(section[i]))
                i += 1
            named = [s for s in SERIES if (s + " series") in paragraph.lower()]
            if len(named) != 1:
                fail("cannot tell the series of the table after: " + paragraph[:60])
            yield named[0], header, rows
            continue
        if line.strip():
            paragraph = line
        i += 1


def as_double(text):
    value = float(text)
    literal = repr(value)
    if "e" not in literal and "." not in literal:
        literal += ".0"
    if float(literal) != value:
        fail("bound does not round-trip: " + text)
    return literal


def as_float(text):
    float(text)  # must be a number
    literal = text if ("." in text or "e" in text) else text + ".0"
    return literal + "F"


def as_int16(text):
    value = int(text)
    if not -32768 <= value <= 32767:
        fail("coefficient out of the 16-bit range: " + text)
    return str(value)


def parse(text):
    sections = body_sections(text.splitlines())
    data = {}
    for body in BODIES:
        found = {}
        for series, header, rows in tables_of(sections[body]):
            if series in found:
                fail("two %s tables for %s" % (series, body))
            if body == "Juno" and series == "latitude":
                if "scale" in header:
                    fail("Juno's latitude table now has scales; drop the fitted ones")
                if len(rows) != len(JUNO_LATITUDE_SCALES):
                    fail("Juno's latitude table has %d rows" % len(rows))
                header = header[:4] + ["scale"] + header[4:]
                rows = [r[:4] + [s] + r[4:] for r, s in zip(rows, JUNO_LATITUDE_SCALES)]
            if header != COLUMNS:
                fail("unexpected columns in %s %s: %s" % (body, series, header))
            for position, row in enumerate(rows, start=1):
                if len(row) != len(COLUMNS) or int(row[0]) != position:
                    fail("bad row in %s %s: %s" % (body, series, row))
            found[series] = rows
        for series in SERIES:
            if series not in found:
                fail("no %s table for %s" % (series, body))
        data[body] = found
    return data


def render(data):
    comment = [
        "// Segment tables of the fitted series of Chiron, Ceres, Pallas, Juno and Vesta.",
        "// generated by tools/gen_minor_tables.py, do not edit",
        "//",
        "// One segment per line: from, to (double, Julian centuries since JD 2415020.0),",
        "// t0, scale, divisor (single), then c0, s1, c1, s2, c2, s3, c3, s4, c4, s5, c5, s6",
        "// (16-bit).  The longitude and latitude series are in degrees, the radius series in AU.",
    ]
    out = ["// clang-format off"]
    for body in BODIES:
        for series in SERIES:
            rows = data[body][series]
            name = "k%s%sSeries" % (body, series.capitalize())
            if body == "Juno" and series == "latitude":
                out.append("// The time scales of Juno's latitude segments were fitted to a modern ephemeris")
                out.append("// (Juno's residual latitude over 1900-2000, each segment keeping its origin,")
                out.append("// divisor and coefficients); they are not part of the original fits.")
            out.append("inline constexpr SeriesSegment %s[] = {" % name)
            for row in rows:
                fields = [as_double(row[1]), as_double(row[2]), as_float(row[3]),
                          as_float(row[4]), as_float(row[5])]
                coefficients = ", ".join(as_int16(c) for c in row[6:])
                out.append("    {%s, {%s}},  // %s" % (", ".join(fields), coefficients, row[0]))
            out.append("};")
        out.append("")
    out.append("// clang-format on")
    return cpp_header.header(comment, "ASTREKON_ENGINE_MINOR_MINOR_TABLES_HPP",
                             ['#include "engine/minor/fitted_series.hpp"'], out)


def main(argv):
    text_path = reference_text.locate(argv[1] if len(argv) > 1 else None,
                                      "| 1 | 0 | 0.328 | 0 | 0.04875 | 1e5 | 24782 |")
    output_path = argv[2] if len(argv) > 2 else DEFAULT_OUTPUT
    with open(text_path, encoding="utf-8") as f:
        data = parse(f.read())
    cpp_header.write(output_path, render(data))


if __name__ == "__main__":
    main(sys.argv)
