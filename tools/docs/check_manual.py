#!/usr/bin/env python3
"""Fails when a sample picture of the manual differs from what the build makes, or when the
manual's menu leaves out a page that the build writes.

The sample pictures in docs/ (the chart wheel, the graphic ephemeris) are committed, so that
the README shows them; each must be byte for byte what the tool draws now.  The generated pages
(the subcommands', the C++ reference, the scan steps) are not committed: the build writes them
(the target update_manual copies them into docs/) and mkdocs builds them with the rest, so they
cannot go stale; each must have its line in the nav of mkdocs.yml.

    python3 tools/docs/check_manual.py BUILT_DOCS ROOT
"""
import pathlib
import sys


def main():
    built = pathlib.Path(sys.argv[1])
    root = pathlib.Path(sys.argv[2])
    faults = []
    made = sorted(p.relative_to(built) for p in built.rglob("*") if p.is_file())
    nav = (root / "mkdocs.yml").read_text(encoding="utf-8")
    for rel in made:
        committed = root / "docs" / rel
        if rel.suffix == ".md":
            if (" %s\n" % rel.as_posix()) not in nav:
                faults.append("mkdocs.yml: no line for docs/%s in its nav" % rel)
        elif not committed.is_file():
            faults.append("docs/%s: drawn by the build but not in the repository" % rel)
        elif committed.read_bytes() != (built / rel).read_bytes():
            faults.append("docs/%s: differs from what the tool draws now" % rel)
    for fault in faults:
        print(fault)
    if faults:
        print("(cmake --build build/dev --target update_manual writes the pictures into docs/)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
