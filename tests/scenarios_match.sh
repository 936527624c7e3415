#!/usr/bin/env bash
# Runs every scenario with the desktop program and with another build of the
# scenario console, and fails unless both print the same lines and end with the
# same exit status: tests/scenarios_match.sh NAME NATIVE_PROGRAM COMMAND...
# where COMMAND runs the other build, e.g.
#   tests/scenarios_match.sh "the web build" build/rockbore node --no-experimental-fetch build-web/rockbore_console.js
#   tests/scenarios_match.sh "the Windows build" build/rockbore wine build-windows/rockbore.exe
set -uo pipefail
cd "$(dirname "$0")/.."
other_name=${1:?the name of the other build}
native=${2:?the desktop program}
shift 2
[ $# -gt 0 ] || { echo "usage: tests/scenarios_match.sh NAME NATIVE_PROGRAM COMMAND..." >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Two scripts that must fail the same way: a script error (exit 2, thrown and
# caught inside the console) and a failed check (exit 1).
printf 'seed 1\nframe\nfrobnicate 3\n' >"$out/script_error.scn"
printf 'seed 1\nscene room_default\nframe 5\nexpect robot.y == -1\n' >"$out/failed_check.scn"

failed=0
count=0
for scn in tests/scenarios/*.scn "$out/script_error.scn" "$out/failed_check.scn"; do
  name=$(basename "$scn" .scn)
  # stdout and stderr apart: how the two runtimes interleave them may differ.
  "$native" --script "$scn" --seed 1 >"$out/$name.native" 2>"$out/$name.native.err"
  echo "exit $?" >>"$out/$name.native"
  "$@" --script "$scn" --seed 1 >"$out/$name.other" 2>"$out/$name.other.err"
  echo "exit $?" >>"$out/$name.other"
  count=$((count + 1))
  cat "$out/$name.native.err" >>"$out/$name.native"
  cat "$out/$name.other.err" >>"$out/$name.other"
  # Windows programs end their text lines with CRLF.
  sed -i 's/\r$//' "$out/$name.other"
  if ! diff -u "$out/$name.native" "$out/$name.other" >"$out/$name.diff"; then
    echo "scenario $name: $other_name differs from the desktop build"
    cat "$out/$name.diff"
    failed=1
  fi
done
[ "$count" -gt 0 ] || { echo "no scenarios found"; exit 1; }
[ "$failed" -eq 0 ] && echo "all $count scenarios give the same results on the desktop and $other_name"
exit "$failed"
