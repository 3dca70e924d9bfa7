#!/usr/bin/env bash
# Instructions per call of a computation and of its floor (the same elementary-function calls
# replayed alone), counted by valgrind's callgrind, which no load on the machine moves; and
# their ratio.  Each benchmark runs briefly under callgrind, which counts only inside the named
# function; its calls are taken from callgrind's call counts.
#   bench/floor_instructions.sh BUILD_DIR [moonval|calc]
# (default moonval: the exported MOONVAL, mean node, against BM_Floor_Moonval/function:0; calc:
# the all-bodies CALC against BM_Floor_AllBodies/function:0).
set -euo pipefail
build=${1:?usage: bench/floor_instructions.sh BUILD_DIR [moonval|calc]}
which=${2:-moonval}
case $which in
  moonval)
    program=$build/bench/moonval_bench
    computation=("BM_Moonval/0/0" "MOONVAL")
    floor=("BM_Floor_Moonval/function:0" "astrekon::bench::replay(*")
    ;;
  calc)
    program=$build/bench/calc_bench
    computation=("BM_Calc_AllBodies" "CALC")
    floor=("BM_Floor_AllBodies/function:0" "astrekon::bench::replay(*")
    ;;
  *)
    echo "floor_instructions.sh: unknown computation '$which' (moonval or calc)" >&2
    exit 2
    ;;
esac
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# per_call FILTER FUNCTION: instructions per call of FUNCTION (a C name, or a C++ name with its
# argument list as "*") while the benchmark FILTER runs.
per_call() {
  valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect="$2" \
    "$program" --benchmark_filter="^$1\$" --benchmark_min_time=0.02 >/dev/null 2>&1
  # The function's own line in the caller tree, "N (100.0%)  *  FILE:FUNCTION [BINARY]", comes
  # after its callers' lines "N (..%)  < CALLER (Kx)"; its calls are the callers' K summed.
  local name=${2%\*}
  [[ $name == *"(" ]] || name="$name "
  # (Run elsewhere than the source tree, where it shortens the paths and drops callers' lines.)
  (cd "$out" && callgrind_annotate --inclusive=yes --tree=caller cg 2>/dev/null) | awk -v name=":$name" '
    /^ *[0-9,]+ .*  < / { n = $0; sub(/.*\(/, "", n); sub(/x\).*/, "", n); gsub(/,/, "", n); calls += n; next }
    /^ *[0-9,]+ .*  \*  / && index($0, name) { ir = $1; gsub(/,/, "", ir); printf "%.0f %d\n", ir / calls, calls; exit }
    /^$/ { calls = 0 }'
}

# measure FILTER FUNCTION: per_call, or a message and exit 1 when callgrind saw no such call.
measure() {
  local result
  result=$(per_call "$@")
  if [[ -z $result || $result == *inf* ]]; then
    echo "floor_instructions.sh: no call of $2 counted in $1 ($program)" >&2
    exit 1
  fi
  echo "$result"
}

read -r c_ir c_calls <<<"$(measure "${computation[@]}")"
read -r f_ir f_calls <<<"$(measure "${floor[@]}")"
echo "$which: ${c_ir} instructions a call (${c_calls} calls); its floor: ${f_ir} (${f_calls} calls)"
awk -v a="$c_ir" -v b="$f_ir" 'BEGIN { printf "ratio in instructions = %.3f\n", a / b }'
