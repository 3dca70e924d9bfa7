"""Reads the tab-separated tables of data/ that the generators in tools/ turn into headers.

A data file is plain text, one table row a line, cells separated by tabs:

    # What the file holds (its first comment line is its title).
    # More lines saying what the columns are and their units.
    [name of a table]
    # What this table is (optional; some generators carry it into the header).
    column	column	column
    cell	cell	cell
    ...
    [name of the next table]
    ...

A file with a single table may leave out its bracketed name.  Lines starting with '#' are
comments; blank lines are skipped.  The first line of a table after its name and comments
names its columns; no row has more cells (an empty cell is an absent entry, and the empty
cells that end a row may be left out with their tabs).
"""
import hashlib
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Table:
    """One table of a data file: its name (None for a file's only unnamed table), its own
    comment lines (without the '# '), its columns and its rows (lists of cell texts)."""

    def __init__(self, name):
        self.name = name
        self.comments = []
        self.columns = None
        self.rows = []


class DataFile:
    """A data file read whole: its path, its title and comment lines, and its tables in order."""

    def __init__(self, path):
        self.path = path
        self.comments = []
        self.tables = []
        with open(path, encoding="utf-8", newline="") as f:
            raw = f.read()
        self.sha256 = hashlib.sha256(raw.encode("utf-8")).hexdigest()
        table = None
        for number, line in enumerate(raw.split("\n"), start=1):
            line = line.rstrip("\r")
            where = "%s:%d" % (path, number)
            if not line.strip():
                continue
            if line.startswith("#"):
                text = line[1:].strip()
                if table is None:
                    self.comments.append(text)
                elif table.columns is None:
                    table.comments.append(text)
                continue
            if line.startswith("[") and line.rstrip().endswith("]"):
                table = Table(line.strip()[1:-1].strip())
                self.tables.append(table)
                continue
            if table is None:
                table = Table(None)
                self.tables.append(table)
            cells = line.split("\t")
            if table.columns is None:
                table.columns = cells
                continue
            if len(cells) > len(table.columns):
                fail("%s: %d cells where the columns are %s" % (where, len(cells), table.columns))
            cells += [""] * (len(table.columns) - len(cells))  # trailing empty cells left out
            table.rows.append([c.strip() for c in cells])
        for t in self.tables:
            if t.columns is None:
                fail("%s: table %r has no column line" % (path, t.name))
        if not self.comments:
            fail("%s: no comment saying what the file holds" % path)

    def title(self):
        return self.comments[0]

    def table(self, name, columns=None):
        """The table of that name, checked to have those columns when given."""
        found = [t for t in self.tables if t.name == name]
        if len(found) != 1:
            fail("%s: %d tables named %r" % (self.path, len(found), name))
        if columns is not None and found[0].columns != list(columns):
            fail("%s: table %r has columns %s, not %s" % (self.path, name, found[0].columns, list(columns)))
        return found[0]


def fail(message):
    sys.exit(os.path.basename(sys.argv[0]) + ": " + message)


def relative(path):
    """The path as written in a generated header: relative to the repository, with '/'."""
    full = os.path.abspath(path)
    if full.startswith(ROOT + os.sep):
        return os.path.relpath(full, ROOT).replace(os.sep, "/")
    return os.path.basename(full)
