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
    computation=("BM_Moonval/0/0" "astrekon::detail::MOONVAL(*")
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

# per_call FILTER FUNCTION: instructions per call of FUNCTION while the benchmark FILTER runs.
per_call() {
  valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect="$2" \
    "$program" --benchmark_filter="^$1\$" --benchmark_min_time=0.02 >/dev/null 2>&1
  # The line of the function itself in the caller tree: "N (100.0%)  *  FILE:FUNCTION", after
  # the callers' lines "N (..%)  < CALLER (Kx)"; the calls are the callers' K summed.
  callgrind_annotate --inclusive=yes --tree=caller "$out/cg" 2>/dev/null | awk -v name="$2" '
    BEGIN { pattern = name; sub(/\(\*$/, "(", pattern); gsub(/[()*]/, "\\\\&", pattern) }
    /^ *[0-9,]+ .*  < / { n = $0; sub(/.*\(/, "", n); sub(/x\).*/, "", n); gsub(/,/, "", n); calls += n; next }
    /^ *[0-9,]+ .*  \*  / && $0 ~ pattern { ir = $1; gsub(/,/, "", ir); printf "%.0f %d\n", ir / calls, calls; exit }
    /^$/ { calls = 0 }'
}

read -r c_ir c_calls < <(per_call "${computation[@]}")
read -r f_ir f_calls < <(per_call "${floor[@]}")
echo "$which: ${c_ir} instructions a call (${c_calls} calls); its floor: ${f_ir} (${f_calls} calls)"
awk -v a="$c_ir" -v b="$f_ir" 'BEGIN { printf "ratio in instructions = %.3f\n", a / b }'
