#!/usr/bin/env bash
# Runs every scenario with the desktop program and with the scenario console
# built for Node, and fails unless both print the same lines and end with the
# same exit status: tests/web/scenarios_match.sh NATIVE_PROGRAM NODE_CONSOLE_JS
set -uo pipefail
cd "$(dirname "$0")/../.."
native=${1:?the desktop program}
console_js=${2:?the console built for Node}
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
  node --no-experimental-fetch "$console_js" --script "$scn" --seed 1 >"$out/$name.web" 2>"$out/$name.web.err"
  echo "exit $?" >>"$out/$name.web"
  count=$((count + 1))
  cat "$out/$name.native.err" >>"$out/$name.native"
  cat "$out/$name.web.err" >>"$out/$name.web"
  if ! diff -u "$out/$name.native" "$out/$name.web" >"$out/$name.diff"; then
    echo "scenario $name: the web build differs from the desktop build"
    cat "$out/$name.diff"
    failed=1
  fi
done
[ "$count" -gt 0 ] || { echo "no scenarios found"; exit 1; }
[ "$failed" -eq 0 ] && echo "all $count scenarios give the same results on both builds"
exit "$failed"
