#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own, or of a sibling layer.

The layers, bottom up: the engine's core; the Sun, the Moon, the planets and the minor bodies
(side by side, none using another); the engine's driver; the C interface, the C++ API and the
event search (side by side); the command-line tool.  The public headers under include/ may be
used by the front ends only.  Run from the repository's root, or give it as the argument.
"""
import pathlib
import re
import sys

# Folder (relative to the root) -> (rank, what it may include besides lower ranks).
LAYERS = {
    "src/engine/core": 0,
    "src/engine/sun": 1,
    "src/engine/moon": 1,
    "src/engine/planets": 1,
    "src/engine/minor": 1,
    "src/engine/driver": 2,
    "src/capi": 3,
    "src/api": 3,
    "src/events": 3,
    "src/chart": 3,
    "src/render": 3,
    "src/atlas": 3,
    "cli": 4,
}
PUBLIC = "include/astrekon"
PUBLIC_FROM = 3  # the front ends use the public headers; the engine does not

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    for folder in sorted(LAYERS, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def resolve(root, source_folder, name):
    """The folder of the header that an include names: src/ or include/ relative, else local."""
    for base in ("src", "include"):
        if (root / base / name).exists():
            return str(pathlib.PurePosixPath(base) / name).rsplit("/", 1)[0]
    return source_folder


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for path in sorted(list(root.glob("src/**/*")) + list(root.glob("cli/*"))):
        if path.suffix not in (".cpp", ".hpp", ".h"):
            continue
        rel = path.relative_to(root).as_posix()
        own = layer_of(rel)
        if own is None:
            faults.append(f"{rel}: in no layer (add its folder to tests/check_layers.py)")
            continue
        for name in INCLUDE.findall(path.read_text()):
            folder = resolve(root, rel.rsplit("/", 1)[0], name)
            if folder.startswith(PUBLIC):
                if LAYERS[own] < PUBLIC_FROM:
                    faults.append(f"{rel}: the engine includes the public header {name}")
                continue
            target = layer_of(folder)
            if target is None or target == own:
                continue
            if LAYERS[target] >= LAYERS[own]:
                faults.append(f"{rel} ({own}) includes {name} ({target}), not below it")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
