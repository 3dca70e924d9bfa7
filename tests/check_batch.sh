#!/usr/bin/env bash
# --batch on many threads, in one case of its own in a fresh scratch folder:
#   tests/check_batch.sh TOOL CASE WORK
# The rows must come in the order of the lines, the same bytes on any number of threads and
# as the same moments give as a range; a bad line stops the run after the rows before it; a
# line written to a running batch gets its row before the next line is sent.
set -uo pipefail
tool=$1
case_name=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

fail() {
  echo "$case_name: $*"
  exit 1
}

# 3000 days from 2000-01-01 (more than ten chunks of lines), with comments and blank lines
# among them, and the same days as a range.
days() {
  "$tool" --from 2000-01-01 --to 2008-03-18 --bodies sun --no-speed --format csv |
    tail -n +2 | cut -d, -f1
}

case $case_name in
  same_on_any_threads)
    days | awk '{ print; if (NR % 700 == 0) print "# a comment\n" }' >moments.txt
    [[ $(grep -c T moments.txt) -eq 3000 ]] || fail "the input has not 3000 moments"
    for format in table csv json jsonl; do
      [[ $format == jsonl ]] && ! "$tool" --format jsonl 2000-01-01 >/dev/null 2>&1 && continue
      for threads in 1 2 9; do
        "$tool" --batch --format "$format" --threads "$threads" <moments.txt >"$format-$threads.txt" ||
          fail "$format on $threads threads: exit status $?"
      done
      cmp -s "$format-1.txt" "$format-2.txt" && cmp -s "$format-1.txt" "$format-9.txt" ||
        fail "$format: the rows differ with the number of threads"
    done
    # Each line is what its moment gives as a row of a range (CSV: the same header and rows).
    "$tool" --from 2000-01-01 --to 2008-03-18 --format csv >range.txt || fail "the range failed"
    cmp -s csv-9.txt range.txt || fail "the batch's rows differ from the range's"
    ;;
  stops_at_a_bad_line)
    # The 2001st line is bad: the rows of the 2000 before it, then the message, status 2;
    # with --keep-going the other 2999 rows too.
    days | awk 'NR == 2001 { print "2001-02-30" } { print }' >moments.txt
    "$tool" --batch --format csv --bodies sun --threads 9 <moments.txt >out.txt 2>err.txt
    status=$?
    [[ $status -eq 2 ]] || fail "exit status $status"
    [[ $(wc -l <out.txt) -eq 2001 ]] || fail "$(wc -l <out.txt) lines written, expected 2001"
    # The 2000th day from 2000-01-01: 1827 days to 2005-01-01, and 172 more.
    [[ $(tail -n 1 out.txt | cut -c1-10) == 2005-06-22 ]] || fail "the last row is $(tail -n 1 out.txt)"
    grep -q "^astrekon: line 2001: invalid date-time '2001-02-30': February 2001 has 28 days$" err.txt ||
      fail "message: $(cat err.txt)"
    "$tool" --batch --keep-going --format csv --bodies sun --threads 9 <moments.txt >out.txt 2>err.txt
    status=$?
    [[ $status -eq 2 && $(wc -l <out.txt) -eq 3001 && $(wc -l <err.txt) -eq 1 ]] ||
      fail "--keep-going: status $status, $(wc -l <out.txt) lines"
    ;;
  answers_each_line)
    # A line sent to a running batch gets its row before the next is sent.
    coproc BATCH { "$tool" --batch --format csv --bodies sun --threads 4; }
    for day in 2024-01-01 2024-01-02 2024-01-03; do
      echo "$day" >&"${BATCH[1]}"
      row=""
      while [[ $row != "$day"* ]]; do
        IFS= read -r -t 10 row <&"${BATCH[0]}" || fail "no row for $day within 10 seconds"
      done
    done
    exec {BATCH[1]}>&-
    wait "$BATCH_PID" || fail "exit status $?"
    ;;
  *)
    fail "no such case"
    ;;
esac
echo "$case_name: passed"
