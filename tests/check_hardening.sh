#!/usr/bin/env bash
# Checks the hardening of ELF binaries from their headers, with readelf alone:
#   - RELRO: a GNU_RELRO segment, and BIND_NOW (every relocation resolved at load, so that the
#     whole segment is read-only);
#   - the stack protector: __stack_chk_fail imported;
#   - checked string and formatting calls: some __*_chk function imported wherever a call
#     that has a checked variant is (memcpy, memmove and memset alone, which the compiler emits
#     for copies of unknown size, do not count);
#   - on x86, the control-flow protection marks IBT and SHSTK in the GNU property note of each
#     object given after --objects (the linker keeps the mark in a binary only when every
#     input has it, and the C library's start files of some systems lack it).
# (The stack-clash probes leave no mark in the headers.)
#   tests/check_hardening.sh BINARY... [--objects OBJECT...]
set -euo pipefail
status=0
fail() {
  echo "$1: $2"
  status=1
}
binaries=()
objects=()
into=binaries
for arg in "$@"; do
  if [[ $arg == --objects ]]; then
    into=objects
  elif [[ $into == binaries ]]; then
    binaries+=("$arg")
  else
    objects+=("$arg")
  fi
done
for binary in "${binaries[@]}"; do
  dynamic=$(readelf -dW "$binary")
  symbols=$(readelf -sW --dyn-syms "$binary" | awk '$7 == "UND" {print $8}' | sed 's/@.*//')
  readelf -lW "$binary" | grep -q 'GNU_RELRO' || fail "$binary" "no RELRO segment"
  grep -Eq '\(BIND_NOW\)|Flags:.* NOW' <<<"$dynamic" || fail "$binary" "no BIND_NOW"
  grep -qx '__stack_chk_fail' <<<"$symbols" || fail "$binary" "no stack protector"
  if ! grep -Eq '^__.*_chk$' <<<"$symbols" &&
    grep -Eqx '(strcpy|strcat|strncpy|sprintf|snprintf|vsnprintf|fprintf|printf|vfprintf|read|fgets|fread)' <<<"$symbols"; then
    fail "$binary" "unchecked calls only (no _FORTIFY_SOURCE)"
  fi
done
for object in "${objects[@]}"; do
  case $(readelf -hW "$object" | sed -n 's/^ *Machine: *//p') in
    *X86-64* | *80386*)
      readelf -nW "$object" | grep -q 'x86 feature: IBT, SHSTK' ||
        fail "$object" "no IBT and SHSTK marks (-fcf-protection)"
      ;;
  esac
done
if [[ $status -eq 0 ]]; then echo "hardened: ${binaries[*]} (${#objects[@]} objects)"; fi
exit "$status"
