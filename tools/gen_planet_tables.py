#!/usr/bin/env python3
"""Generate the coefficient tables of the planetary perturbations from data/.

Writes three C++ headers into src/engine/planets/, each from its data file:
  inner_planet_terms.hpp  the term lists of Mercury, Venus and Mars (data/inner-planet-terms.tsv)
  giant_terms.hpp         the term tables of Jupiter, Saturn, Uranus and Neptune
                          (data/giant-planet-terms.tsv)
  pluto_segments.hpp      the segment polynomials of Pluto's two corrections
                          (data/pluto-corrections.tsv)

The data files write arguments, factors and polynomials as astronomers do ("5Ve - 2Me + 0.21328",
"sin zeta cos V", "0.331364 - 0.010281 nu - 0.004692 nu^2"); every number is copied as the
literal it is written with, so the compiler gives the same double as the data denote.  Re-run
after any change of the data:

  python3 tools/gen_planet_tables.py [--out-dir DIR | DATA OUTPUT]

With DATA OUTPUT the kind of table is told by the names of the data file's tables.
"""

import re
import sys

import cpp_header
import data_tables

NUMBER = r"\d+(?:\.\d+)?(?:e[-+]?\d+)?"


def fail(message):
    sys.exit("gen_planet_tables: " + message)


def planet_header(data, comment, guard, row_header, tables):
    """A header of tables whose row type is declared in row_header; tables is the text of the
    tables, each opening with a blank line."""
    body = "// clang-format off\n" + "".join(tables) + "\n// clang-format on"
    return cpp_header.header([cpp_header.banner(__file__, data)] + comment, guard,
                             ["#include <array>", "", '#include "%s"' % row_header], [body])


def rows_of(data, name, columns):
    """The rows of the named table of the data file, checked to have those columns."""
    return data.table(name, columns).rows


def literal(text):
    """A C++ double literal for an unsigned number as written (an integer gains '.0')."""
    if not re.fullmatch(NUMBER, text):
        fail("not a number: " + text)
    return cpp_header.double_literal(text)


def negate(sign, text):
    return ("-" if sign == "-" else "") + literal(text)


# ---------------------------------------------------------------------------------------------
# Mercury, Venus and Mars: amplitude times the cosine of an integer combination of mean
# anomalies plus a phase.

ANOMALIES = {"Me": "kMe", "Ve": "kVe", "Ma": "kMa", "Ju": "kJu", "Su": "kSu"}


def inner_argument(text):
    """Terms (multiplier, anomaly) in printed order and the phase of an argument."""
    terms, phase = [], None
    pos = 0
    compact = text.replace(" ", "")
    pattern = re.compile(r"([-+]?)(\d+)?(Me|Ve|Ma|Ju|Su)|([-+])(" + NUMBER + r")$")
    while pos < len(compact):
        m = pattern.match(compact, pos)
        if not m:
            fail("cannot read argument: " + text)
        if m.group(3):
            sign = -1 if m.group(1) == "-" else 1
            terms.append((sign * int(m.group(2) or "1"), ANOMALIES[m.group(3)]))
        else:
            phase = negate(m.group(4), m.group(5))
        pos = m.end()
    if not 1 <= len(terms) <= 2 or phase is None:
        fail("unexpected argument shape: " + text)
    return terms, phase


def inner_rows(data, planet, what):
    out = []
    for cells in rows_of(data, "%s %s" % (planet, what), ["amplitude", "argument"]):
        amplitude = literal(cells[0])
        terms, phase = inner_argument(cells[1])
        if len(terms) == 1:
            terms.append((0, "kNone"))
        (m1, a1), (m2, a2) = terms
        out.append("    {%s, %d, %s, %d, %s, %s}," % (amplitude, m1, a1, m2, a2, phase))
    return out


def write_inner(data):
    tables = [
        ("kMercuryLongitude", "Mercury", "longitude", "Mercury, longitude correction, degrees"),
        ("kMercuryRadius", "Mercury", "radius", "Mercury, radius correction, AU"),
        ("kVenusLongitude", "Venus", "longitude", "Venus, longitude correction, degrees"),
        ("kVenusRadius", "Venus", "radius", "Venus, radius correction, AU"),
        ("kMarsLongitude", "Mars", "longitude", "Mars, longitude correction, degrees"),
        ("kMarsRadius", "Mars", "radius", "Mars, radius correction, AU"),
    ]
    comment = [
        "// Periodic terms of Mercury, Venus and Mars: amplitude, the argument as printed",
        "// (multiplier, mean anomaly, multiplier, mean anomaly), phase in radians.",
    ]
    text = []
    for name, planet, what, title in tables:
        rows = inner_rows(data, planet, what)
        text.append("\n// %s.\n" % title)
        text.append("inline constexpr std::array<CosineTerm, %d> %s{{\n" % (len(rows), name))
        text.append("\n".join(rows) + "\n}};\n")
    return planet_header(data, comment, "ASTREKON_ENGINE_PLANETS_INNER_PLANET_TERMS_HPP",
                         "engine/planets/inner_planet_term.hpp", text)


# ---------------------------------------------------------------------------------------------
# Jupiter to Neptune: a factor of one or two sines or cosines of multiples of an angle, and per
# sum a polynomial in nu.

ANGLES = {
    "V": "kV", "W": "kW", "Q": "kQ", "S": "kS", "G": "kG", "H": "kH",
    "zeta": "kZeta", "psi": "kPsi", "eta": "kEta", "theta": "kTheta",
    "(S + eta)": "kSPlusEta", "(2S + eta)": "kTwoSPlusEta", "(S + 3theta)": "kSPlusThreeTheta",
}


def trig(fn, rest):
    """(function, multiple, angle) of one sine or cosine, e.g. ('sin', '3zeta')."""
    if rest in ANGLES:
        return (fn, 1, ANGLES[rest])
    m = re.fullmatch(r"(\d+)(zeta|psi|eta|theta|[VWQSGH])", rest)
    if not m:
        fail("cannot read angle: " + rest)
    return (fn, int(m.group(1)), ANGLES[m.group(2)])


def factor(text):
    """One or two trigonometric functions of a factor; () for the constant 1."""
    if text == "1":
        return ()
    parts = re.findall(r"(sin|cos) (\([^)]*\)|\S+)", text)
    if not 1 <= len(parts) <= 2 or " ".join(f + " " + a for f, a in parts) != text:
        fail("cannot read factor: " + text)
    return tuple(trig(f, a) for f, a in parts)


def polynomial(text):
    """Coefficients (c0, c1, c2) of an entry in nu, or None for an empty entry."""
    if text == "":
        return None
    compact = text.replace(" ", "")
    coefficients = {0: None, 1: None, 2: None}
    pattern = re.compile(r"([-+]?)(" + NUMBER + r")?(nu\^2|nu)?")
    pos = 0
    while pos < len(compact):
        m = pattern.match(compact, pos)
        if not m or m.end() == pos or (m.group(2) is None and m.group(3) is None):
            fail("cannot read polynomial: " + text)
        power = {None: 0, "nu": 1, "nu^2": 2}[m.group(3)]
        if coefficients[power] is not None:
            fail("repeated power in: " + text)
        coefficients[power] = negate(m.group(1), m.group(2) or "1")
        pos = m.end()
    if coefficients[0] is None:
        fail("entry without a constant term: " + text)
    return coefficients


def poly_literal(coefficients):
    if coefficients is None:
        return "kEmpty"
    present = [coefficients[k] for k in (0, 1, 2)]
    while present[-1] is None:
        present.pop()
    return "Nu(%s)" % ", ".join(c if c is not None else "0.0" for c in present)


def trig_literal(t):
    if t is None:
        return "kOne"
    fn, multiple, angle = t
    return "{%s, %d, %s}" % ("kSin" if fn == "sin" else "kCos", multiple, angle)


GIANT_COLUMNS = {1: ["factor", "coefficient"], 3: ["factor", "A", "B", "q"],
                 4: ["factor", "A", "B", "q", "latitude"]}


def giant_table(data, heading, columns, expected_rows=None):
    rows = rows_of(data, heading, GIANT_COLUMNS[columns])
    if expected_rows is not None and len(rows) != expected_rows:
        fail("%s: %d rows, expected %d" % (heading, len(rows), expected_rows))
    out, trigs = [], []
    for cells in rows:
        if len(cells) != columns + 1:
            fail("%s: wrong number of cells in %s" % (heading, cells))
        fs = factor(cells[0])
        for t in fs:
            if t not in trigs:
                trigs.append(t)
        f1 = fs[0] if len(fs) > 0 else None
        f2 = fs[1] if len(fs) > 1 else None
        entries = ", ".join(poly_literal(polynomial(c)) for c in cells[1:])
        out.append("    {%s, %s, {%s}}," % (trig_literal(f1), trig_literal(f2), entries))
    return out, trigs


def write_giants(data):
    planets = [
        ("Jupiter", [("kJupiterTerms", "Jupiter terms", 3, 36,
                      "A and B in degrees, q in units of 1e-7")]),
        ("Saturn", [("kSaturnTerms", "Saturn terms", 4, 55,
                     "A and B in degrees, q in units of 1e-7, latitude in degrees")]),
        ("Uranus", [
            ("kUranusElements", "Uranus elements", 3, None,
             "A and B in degrees, q in units of 1e-7"),
            ("kUranusLongitude", "Uranus longitude", 1, None, "longitude, degrees"),
            ("kUranusLatitude", "Uranus latitude", 1, None, "latitude, degrees"),
            ("kUranusRadius", "Uranus radius", 1, None, "radius, units of 1e-6 AU"),
        ]),
        ("Neptune", [
            ("kNeptuneElements", "Neptune elements", 3, None,
             "A and B in degrees, q in units of 1e-7"),
            ("kNeptuneLongitude", "Neptune longitude", 1, None, "longitude, degrees"),
            ("kNeptuneLatitude", "Neptune latitude", 1, None, "latitude, degrees"),
            ("kNeptuneRadius", "Neptune radius", 1, None, "radius, units of 1e-6 AU"),
        ]),
    ]
    comment = [
        "// Term tables of the giant planets: factor (one or two sines or cosines of a",
        "// multiple of an auxiliary angle; kOne for none) and one polynomial in nu per",
        "// sum, (c0 + c1 nu) + c2 nu^2; kEmpty where the sum has no entry.  Each planet",
        "// also lists the sines and cosines its tables use, each formed once per call.",
    ]
    text = []
    for planet, tables in planets:
        planet_trigs = []
        for name, heading, columns, expected, title in tables:
            rows, trigs = giant_table(data, heading, columns, expected)
            for t in trigs:
                if t not in planet_trigs:
                    planet_trigs.append(t)
            text.append("\n// %s: %s.\n" % (planet, title))
            text.append("inline constexpr std::array<GiantTerm<%d>, %d> %s{{\n"
                        % (columns, len(rows), name))
            text.append("\n".join(rows) + "\n}};\n")
        text.append("\n// %s: the sines and cosines its tables use.\n" % planet)
        text.append("inline constexpr std::array<Trig, %d> k%sTrigs{{\n" % (len(planet_trigs), planet))
        for i in range(0, len(planet_trigs), 4):
            chunk = planet_trigs[i:i + 4]
            text.append("    " + " ".join(trig_literal(t) + "," for t in chunk) + "\n")
        text.append("}};\n")
    return planet_header(data, comment, "ASTREKON_ENGINE_PLANETS_GIANT_TERMS_HPP",
                         "engine/planets/giant_term.hpp", text)


# ---------------------------------------------------------------------------------------------
# Pluto: a polynomial in T per time segment.

def bound(text):
    """A segment bound as written, or None for an empty (unbounded) one."""
    if text == "":
        return None
    if not re.fullmatch(r"-?" + NUMBER, text):
        fail("cannot read segment bound: " + text)
    return text


def t_polynomial(text):
    """Coefficients of a polynomial in T, highest power first, and its degree."""
    compact = text.replace(" ", "")
    if compact == "0":
        return 0, ["0.0"]
    pattern = re.compile(r"([-+]?)(" + NUMBER + r")(T\^(\d)|T)?")
    terms = {}
    pos = 0
    while pos < len(compact):
        m = pattern.match(compact, pos)
        if not m or m.end() == pos:
            fail("cannot read polynomial: " + text)
        power = int(m.group(4)) if m.group(4) else (1 if m.group(3) else 0)
        if power in terms or (terms and power >= min(terms)):
            fail("powers not in falling order: " + text)
        terms[power] = negate(m.group(1), m.group(2))
        pos = m.end()
    degree = max(terms)
    return degree, [terms.get(k, "0.0") for k in range(degree, -1, -1)]


def pluto_rows(data, heading):
    rows = rows_of(data, heading, ["from", "to", "polynomial"])
    out = []
    previous_upper = None
    for i, cells in enumerate(rows):
        lower, upper = bound(cells[0]), bound(cells[1])
        if (lower is None) != (i == 0) or (upper is None) != (i == len(rows) - 1):
            fail("segments do not cover the line: " + heading)
        if i > 0 and lower != previous_upper:
            fail("segments do not meet at %s: %s" % (lower, heading))
        previous_upper = upper
        degree, coefficients = t_polynomial(cells[2])
        first = "kMinusInfinity" if lower is None else literal(lower.lstrip("-"))
        if lower is not None and lower.startswith("-"):
            first = "-" + first
        padded = coefficients + ["0.0"] * (6 - len(coefficients))
        out.append("    {%s, %d, {%s}}," % (first, degree, ", ".join(padded)))
    return out


def write_pluto(data):
    comment = [
        "// Pluto's empirical corrections: per time segment its lower bound (included), the",
        "// degree of its polynomial in T and the coefficients, highest power first.",
    ]
    text = []
    for name, heading, title in [
        ("kPlutoLongitude", "longitude", "longitude correction, degrees"),
        ("kPlutoDeclination", "declination", "declination correction, degrees"),
    ]:
        rows = pluto_rows(data, heading)
        text.append("\n// Pluto, %s.\n" % title)
        text.append("inline constexpr std::array<PlutoSegment, %d> %s{{\n" % (len(rows), name))
        text.append("\n".join(rows) + "\n}};\n")
    return planet_header(data, comment, "ASTREKON_ENGINE_PLANETS_PLUTO_SEGMENTS_HPP",
                         "engine/planets/pluto_segment.hpp", text)


# (data file, header, writer), relative to the repository.
DEFAULTS = [
    ("data/inner-planet-terms.tsv", "src/engine/planets/inner_planet_terms.hpp", write_inner),
    ("data/giant-planet-terms.tsv", "src/engine/planets/giant_terms.hpp", write_giants),
    ("data/pluto-corrections.tsv", "src/engine/planets/pluto_segments.hpp", write_pluto),
]
KIND_BY_FIRST_TABLE = {"Mercury longitude": write_inner, "Jupiter terms": write_giants,
                       "longitude": write_pluto}


def main():
    for job in cpp_header.jobs(__doc__, DEFAULTS):
        data = data_tables.DataFile(job.data)
        if isinstance(job.options, tuple):
            writer = job.options[0]
        else:
            first = data.tables[0].name if data.tables else None
            if first not in KIND_BY_FIRST_TABLE:
                fail("%s: cannot tell the kind of its tables (first: %r)" % (job.data, first))
            writer = KIND_BY_FIRST_TABLE[first]
        cpp_header.write(job.output, writer(data))


if __name__ == "__main__":
    main()
