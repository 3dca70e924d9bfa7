"""Finds the markdown text whose tables the generators in tools/ transcribe.

The text is the project's shared reference document, kept beside the repository in ../shared/
(from a linked worktree, beside the main checkout).  A generator passes a line that only that
document contains; the first markdown file in ../shared/ holding it is the one read.  A path
given on the command line or in ASTREKON_REFERENCE_TEXT takes precedence.
"""
import glob
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def _checkouts():
    """This checkout and, for a linked worktree, the main checkout it belongs to."""
    found = [ROOT]
    git = os.path.join(ROOT, ".git")
    if os.path.isfile(git):
        with open(git, encoding="utf-8") as f:
            line = f.read().strip()
        if line.startswith("gitdir:"):
            gitdir = os.path.abspath(os.path.join(ROOT, line[len("gitdir:"):].strip()))
            marker = os.sep + ".git" + os.sep
            if marker in gitdir:
                found.append(gitdir.split(marker)[0])
    return found


def locate(given, marker):
    """The path to read: `given` if set, else ASTREKON_REFERENCE_TEXT, else the search."""
    if given:
        return given
    if os.environ.get("ASTREKON_REFERENCE_TEXT"):
        return os.environ["ASTREKON_REFERENCE_TEXT"]
    for checkout in _checkouts():
        for path in sorted(glob.glob(os.path.join(os.path.dirname(checkout), "shared", "*.md"))):
            with open(path, encoding="utf-8") as f:
                if marker in f.read():
                    return path
    sys.exit("reference text not found: pass its path or set ASTREKON_REFERENCE_TEXT")
