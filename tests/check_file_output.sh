#!/usr/bin/env bash
# The tool's file writing (graph -o) in one case of its own, in a fresh scratch folder:
#   tests/check_file_output.sh TOOL FAULT_SHIM CASE WORK
# Every refused or failed run must exit non-zero with one line of error output, leave what was
# at the path as it was, and leave no new file beside it.  FAULT_SHIM is tests/fault_shim.c
# built as a preloadable library.
set -uo pipefail
tool=$1
shim=$2
case_name=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
args=(graph --from 2024-01-01 --to 2024-02-01 --bodies sun,mars -o)

fail() {
  echo "$case_name: $*"
  exit 1
}
# The folder holds exactly these names (hidden ones included).
expect_names() {
  local names
  names=$(ls -A | sort | tr '\n' ' ')
  [[ $names == "$* " || ( $# -eq 0 && -z $names ) ]] || fail "the folder holds '$names', expected '$*'"
}
expect_old() {
  [[ -f out.svg && ! -L out.svg && $(cat out.svg) == old ]] || fail "the old file was changed"
}
# A run that must fail: its exit status, one line on stderr matching a pattern, nothing on
# stdout.
expect_refused() {
  local want_status=$1 pattern=$2
  shift 2
  "$@" >stdout.txt 2>stderr.txt
  local status=$?
  [[ $status -eq $want_status ]] || fail "exit status $status, expected $want_status: $(cat stderr.txt)"
  [[ $(wc -l <stderr.txt) -eq 1 ]] || fail "not one line of error output: $(cat stderr.txt)"
  grep -Eq "$pattern" stderr.txt || fail "the message '$(cat stderr.txt)' does not match '$pattern'"
  [[ ! -s stdout.txt ]] || fail "output on stdout"
  rm -f stdout.txt stderr.txt
}
svg_ok() {
  head -c 5 "$1" | grep -q '^<?xml' && tail -n 1 "$1" | grep -q '^</svg>$' || fail "$1 is not a whole SVG"
}

case $case_name in
  fault_write | fault_fsync | fault_rename | fault_close)
    # The call fails while the new file is written: the old file stays, nothing is left.
    echo old >out.svg
    expect_refused 2 "^astrekon: cannot write -o 'out.svg': " \
      env LD_PRELOAD="$shim" ASTREKON_FAULT="${case_name#fault_}" "$tool" "${args[@]}" out.svg
    expect_old
    expect_names out.svg
    ;;
  signals)
    # SIGINT and SIGTERM in the middle of the write remove the new file; the tool ends by the
    # signal and the old file stays.
    for signal in INT TERM; do
      echo old >out.svg
      env --default-signal="$signal" LD_PRELOAD="$shim" ASTREKON_FAULT=slow "$tool" "${args[@]}" \
        out.svg 2>/dev/null &
      pid=$!
      for _ in $(seq 100); do
        compgen -G '.out.svg.astrekon-*.tmp' >/dev/null && break
        sleep 0.05
      done
      compgen -G '.out.svg.astrekon-*.tmp' >/dev/null || fail "no new file appeared"
      kill -s "$signal" "$pid"
      wait "$pid"
      status=$?
      [[ $status -eq $((128 + $(kill -l "$signal"))) ]] || fail "SIG$signal: exit status $status"
      expect_old
      expect_names out.svg
    done
    ;;
  stale_after_kill)
    # SIGKILL leaves the new file; the next run into the same path removes it (its process is
    # gone) and leaves another user's name alone.
    echo old >out.svg
    echo other >.out.svg.other.tmp
    env LD_PRELOAD="$shim" ASTREKON_FAULT=slow "$tool" "${args[@]}" out.svg 2>/dev/null &
    pid=$!
    for _ in $(seq 100); do
      compgen -G '.out.svg.astrekon-*.tmp' >/dev/null && break
      sleep 0.05
    done
    kill -s KILL "$pid"
    wait "$pid"
    compgen -G '.out.svg.astrekon-*.tmp' >/dev/null || fail "SIGKILL left no file to clean"
    expect_old
    # At once, and whatever the files' time: one of a dead process dated an hour ahead too.
    sleep 0 &
    dead=$!
    wait "$dead"
    echo partial >".out.svg.astrekon-$dead-0badf00d.tmp"
    touch -d '+1 hour' ".out.svg.astrekon-$dead-0badf00d.tmp"
    "$tool" "${args[@]}" out.svg || fail "the next run failed"
    svg_ok out.svg
    expect_names .out.svg.other.tmp out.svg
    ;;
  mode_and_owner)
    # The file replaced keeps its mode, and (run as root) its owner and group.
    echo old >out.svg
    chmod 0640 out.svg
    if [[ $(id -u) -eq 0 ]]; then chown 65534:65534 out.svg; fi
    before=$(stat -c '%a %u %g' out.svg)
    "$tool" "${args[@]}" out.svg || fail "the run failed"
    svg_ok out.svg
    after=$(stat -c '%a %u %g' out.svg)
    [[ $after == "$before" ]] || fail "mode and owner '$after', expected '$before'"
    # A new file: 0666 less the umask.
    (umask 027 && "$tool" "${args[@]}" new.svg) || fail "the run failed"
    [[ $(stat -c '%a' new.svg) == 640 ]] || fail "a new file's mode is $(stat -c '%a' new.svg)"
    expect_names new.svg out.svg
    ;;
  refused_targets)
    # What is not a regular file is refused and left as it was.
    mkfifo fifo
    expect_refused 2 "^astrekon: cannot write -o 'fifo': not a regular file" "$tool" "${args[@]}" fifo
    [[ -p fifo ]] || fail "the FIFO was replaced"
    echo old >out.svg
    ln -s out.svg link
    expect_refused 2 "^astrekon: cannot write -o 'link': a symbolic link" "$tool" "${args[@]}" link
    [[ -L link ]] || fail "the link was replaced"
    ln -s /dev/null device-link
    expect_refused 2 "a symbolic link" "$tool" "${args[@]}" device-link
    ln out.svg hard
    expect_refused 2 "^astrekon: cannot write -o 'hard': a file with other hard links" \
      "$tool" "${args[@]}" hard
    [[ $(stat -c %h out.svg) -eq 2 ]] || fail "the hard link was broken"
    rm hard
    expect_old
    if mknod null c 1 3 2>/dev/null; then
      expect_refused 2 "^astrekon: cannot write -o 'null': not a regular file" \
        "$tool" "${args[@]}" null
      [[ -c null ]] || fail "the device node was replaced"
      rm null
    fi
    rm fifo link device-link
    if [[ $(id -u) -ne 0 ]]; then
      chmod 0444 out.svg
      expect_refused 2 "^astrekon: cannot write -o 'out.svg': not writable" \
        "$tool" "${args[@]}" out.svg
      expect_old
    fi
    expect_names out.svg
    ;;
  standard_output)
    # -o - writes standard output and no file named '-'; a failed write is a failed run.
    "$tool" "${args[@]}" - >stdout.svg || fail "the run failed"
    svg_ok stdout.svg
    expect_names stdout.svg
    rm stdout.svg
    if [[ -w /dev/full ]]; then
      "$tool" "${args[@]}" - >/dev/full 2>stderr.txt
      status=$?
      [[ $status -eq 1 ]] || fail "-o - into /dev/full: exit status $status"
      grep -q '^astrekon: cannot write the output' stderr.txt || fail "message: $(cat stderr.txt)"
      rm stderr.txt
    fi
    expect_names
    ;;
  write_errors)
    # Output that cannot be written is a failed run, with a message: --help and --version into
    # a full device or a closed descriptor, and events, which stop at the first failed write.
    [[ -w /dev/full ]] || { echo "$case_name: skipped, no /dev/full"; exit 0; }
    for run in "--help" "--version" "help events" \
      "events --from 1500-01-01 --to 2499-12-31" "--from 2024-01-01 --to 2025-01-01 --step 1h"; do
      # shellcheck disable=SC2086
      "$tool" $run >/dev/full 2>stderr.txt
      status=$?
      [[ $status -eq 1 ]] || fail "'$run' into /dev/full: exit status $status"
      grep -q '^astrekon: cannot write the output: No space left on device$' stderr.txt ||
        fail "'$run': message $(cat stderr.txt)"
    done
    "$tool" --version >&- 2>stderr.txt
    status=$?
    [[ $status -eq 1 ]] || fail "--version with standard output closed: exit status $status"
    # A reader that closes the pipe early: a message and status 1, not death by SIGPIPE (141).
    for run in "--from 2024-01-01 --to 2025-01-01 --step 1h" "events --from 1500-01-01 --to 2499-12-31" \
      "--batch"; do
      # shellcheck disable=SC2086
      seq 100000 | sed 's/.*/2024-01-01T12:00/' | "$tool" $run 2>stderr.txt | head -c 100 >/dev/null
      status=${PIPESTATUS[2]}
      [[ $status -eq 1 ]] || fail "'$run' into a closed pipe: exit status $status"
      grep -q '^astrekon: cannot write the output: Broken pipe$' stderr.txt ||
        fail "'$run' into a closed pipe: message $(cat stderr.txt)"
    done
    rm stderr.txt
    ;;
  *)
    fail "no such case"
    ;;
esac
echo "$case_name: passed"
