#!/usr/bin/env python3
"""Copies the manual's generated pages and pictures into docs/, each file whole or not at all.

    copy_manual.py FROM TO

Every file under FROM is written to a new file beside its place under TO and renamed over it,
so that a full disk or an interrupted build leaves the old copy rather than a cut-off one.  A
file whose bytes are already those of FROM is left alone.  Exits 1 with a one-line message
when a file cannot be written.
"""

import os
import sys


def copy_whole(source, target):
    with open(source, "rb") as f:
        data = f.read()
    try:
        with open(target, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    temporary = target + ".new"
    try:
        with open(temporary, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(temporary, target)
    except OSError as e:
        try:
            os.remove(temporary)
        except OSError:
            pass
        sys.exit("copy_manual: %s: %s" % (target, e.strerror))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: copy_manual.py FROM TO")
    source_root, target_root = sys.argv[1], sys.argv[2]
    for folder, _, files in os.walk(source_root):
        relative = os.path.relpath(folder, source_root)
        target_folder = os.path.normpath(os.path.join(target_root, relative))
        os.makedirs(target_folder, exist_ok=True)
        for name in sorted(files):
            copy_whole(os.path.join(folder, name), os.path.join(target_folder, name))


if __name__ == "__main__":
    main()
