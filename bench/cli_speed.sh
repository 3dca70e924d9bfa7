#!/bin/sh
# The tool's speed on the work the engine's own benchmarks do not time: the events of
# 1900-2000 (every default event) and a century of daily rows as CSV and as JSON, each on one
# thread and on every core, with hyperfine (Debian's package of that name).  The output is the
# same on any number of threads (tests: cli_*_same_on_one_and_nine_threads); only the time
# changes.
#
#   bench/cli_speed.sh [build/release/bin/astrekon] [threads]
set -eu
tool=${1:-build/release/bin/astrekon}
threads=${2:-$(nproc)}
century="--from 1900-01-01 --to 2000-01-01"
hyperfine -N --warmup 1 --runs 5 --output=pipe \
  "$tool events $century --threads 1" "$tool events $century --threads $threads" \
  "$tool $century --format csv --threads 1" "$tool $century --format csv --threads $threads" \
  "$tool $century --format json --threads 1" "$tool $century --format json --threads $threads"
