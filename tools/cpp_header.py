"""The frame of the C++ headers that the generators in tools/ write.

Each generated header is a comment, an include guard, its includes, and its tables inside
namespace astrekon::detail.  A generator gives those parts as lists of lines; a line may hold
several lines of its own.  The coefficients are copied as the literals they are written with,
so a table holds exactly the doubles the source's numbers denote.
"""
import re

NUMBER = re.compile(r"[-+]?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")


def double_literal(text):
    """A C++ double literal for a number as written: an integer gains '.0'."""
    if not NUMBER.fullmatch(text):
        raise SystemExit("not a number: " + text)
    if any(ch in text for ch in ".eE"):
        return text
    return text + ".0"


def header(comment, guard, includes, body):
    """The header's text: comment, guard, includes, then body inside the namespace."""
    lines = list(comment)
    lines += ["#ifndef " + guard, "#define " + guard, ""]
    lines += list(includes) + [""]
    lines += ["namespace astrekon::detail {", ""]
    lines += list(body)
    lines += ["", "}  // namespace astrekon::detail", "", "#endif"]
    return "\n".join(lines) + "\n"


def write(path, text):
    """Writes the header with Unix line ends on every platform."""
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
