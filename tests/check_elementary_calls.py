#!/usr/bin/env python3
"""Fails when the library calls an elementary function other than through elementary.hpp.

The library's results have the same bits on every platform only while every sine, cosine,
tangent, inverse, power, square root, exponential and logarithm it takes is the project's own
(astrekon::detail::elem, src/engine/core/elementary.hpp).  This finds calls of the C
library's (std::sin, ::sincos, hypot ...) in src/, comments left out.  The SVG writers
(src/render), which only place glyphs in a drawing, are exempt.  Run from the repository's
root, or give it as the argument.
"""
import pathlib
import re
import sys

CALL = re.compile(r"(?<![\w:])(?:std)?::(sin|cos|tan|asin|acos|atan|atan2|sincos|sinh|cosh|"
                  r"tanh|hypot|sqrt|cbrt|pow|exp|exp2|expm1|log|log2|log10|log1p)\s*\(")
COMMENT = re.compile(r"//.*$", re.M)
EXEMPT = ("src/render/",)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for path in sorted(root.glob("src/**/*")):
        rel = path.relative_to(root).as_posix()
        if path.suffix not in (".cpp", ".hpp", ".h") or rel.startswith(EXEMPT):
            continue
        text = COMMENT.sub("", path.read_text(encoding="utf-8"))
        for number, line in enumerate(text.splitlines(), 1):
            for match in CALL.finditer(line):
                faults.append("%s:%d: %s( of the C library; use elem::%s (engine/core/"
                              "elementary.hpp)" % (rel, number, match.group(0).rstrip("( "),
                                                   match.group(1)))
    for fault in faults:
        print(fault)
    print("%d call(s) of the C library's elementary functions" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
