#!/usr/bin/env python3
"""Checks a Windows build of the library with the mingw objdump: its export table holds exactly
the 13 names of the C interface, undecorated, each at its ordinal, and it imports from no DLL
beyond the system's (the compiler's runtime is linked in).

Usage: check_dll_exports.py OBJDUMP DLL
"""
import re
import subprocess
import sys

EXPECTED = {
    "NUTATION": 1, "FNR": 2, "CALC": 3, "FND": 4, "FNDDOUBLE": 5, "FNRDOUBLE": 6, "FNX": 7,
    "FNU": 8, "MOONVAL": 9, "FNUDOUBLE": 10, "WEP": 11, "___EXPORTEDSTUB": 12, "DECLIN": 13,
}
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll"}


def exports(dump):
    """The export table as {name: ordinal} and the number of addresses it holds."""
    base = re.search(r"^Ordinal Base\s+(\d+)", dump, re.M)
    count = re.search(r"^\s*Export Address Table\s+([0-9a-fA-F]+)\s*$", dump, re.M)
    table = re.search(r"^\[Ordinal/Name Pointer\] Table.*?\n(.*?)(?:\n\s*\n|\Z)", dump, re.M | re.S)
    if not (base and count and table):
        sys.exit("no export table in the objdump output")
    names = {}
    for line in table.group(1).splitlines():
        # "[   2] CALC" gives the unbiased index; newer objdumps add "+base[   3]".
        row = re.match(r"\s*\[\s*(\d+)\]\s+(?:\+base\[\s*(\d+)\]\s+)?(\S+)\s*$", line)
        if not row:
            sys.exit(f"unreadable export line: {line!r}")
        ordinal = int(row.group(2)) if row.group(2) else int(row.group(1)) + int(base.group(1))
        names[row.group(3)] = ordinal
    return names, int(count.group(1), 16)


def main():
    objdump, dll = sys.argv[1:3]
    dump = subprocess.run([objdump, "-p", dll], check=True, capture_output=True,
                          text=True).stdout
    names, addresses = exports(dump)
    faults = []
    for name, ordinal in sorted(EXPECTED.items(), key=lambda item: item[1]):
        if name not in names:
            faults.append(f"missing export {name} @{ordinal}")
        elif names[name] != ordinal:
            faults.append(f"{name} is at ordinal {names[name]}, not {ordinal}")
    faults += [f"unexpected export {name} @{ordinal}" for name, ordinal in names.items()
               if name not in EXPECTED]
    if addresses != len(EXPECTED):
        faults.append(f"{addresses} exported addresses, not {len(EXPECTED)}")
    imported = {name.lower() for name in re.findall(r"^\s*DLL Name: (\S+)", dump, re.M)}
    faults += [f"depends on {name}" for name in sorted(imported - SYSTEM_DLLS)]
    if faults:
        sys.exit(f"{dll}:\n  " + "\n  ".join(faults))
    print(f"{dll}: {len(names)} exports at their ordinals; imports {', '.join(sorted(imported))}")


if __name__ == "__main__":
    main()
