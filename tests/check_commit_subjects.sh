#!/usr/bin/env bash
# .ci/commit-subjects on a scratch repository: a subject of exactly 72 characters passes, even
# when its degree sign makes it 73 bytes; one of 73 characters fails and is named; commits up to
# the base are not looked at, nor one committed before it on a branch merged after it.
set -euo pipefail
check=$1
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
cd "$repo"
git init -q
commit() { git -c user.name=t -c user.email=t@t commit -q --allow-empty -m "$1"; }
seventy() { printf 'x%.0s' $(seq 1 70); }
export GIT_COMMITTER_DATE="2026-12-01T10:00:00Z"
commit "$(seventy)$(seventy) a long subject before the base, not looked at"
base=$(git rev-parse HEAD)
# On a branch, a long subject committed before the base, landing after it: let through.
git checkout -q -b older "$base~0"
GIT_COMMITTER_DATE="2026-11-30T10:00:00Z" commit "$(seventy)$(seventy) written before the check"
git checkout -q -
export GIT_COMMITTER_DATE="2026-12-02T10:00:00Z"
git -c user.name=t -c user.email=t@t merge -q --no-ff -m "Merge the older branch" older
commit "Mars at 1$(printf '\xc2\xb0')$(printf 'x%.0s' $(seq 1 62))"  # 72 characters, 73 bytes
"$check" "$base"
commit "$(seventy)abc"  # 73 characters
long=$(git rev-parse --short HEAD)
if out=$("$check" "$base" 2>&1); then
  echo "a subject of 73 characters passed: $out"
  exit 1
fi
grep -q "$long has 73 characters" <<<"$out" || { echo "the long commit is not named: $out"; exit 1; }
echo "ok"
