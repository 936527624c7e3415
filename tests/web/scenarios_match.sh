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

failed=0
count=0
for scn in tests/scenarios/*.scn; do
  name=$(basename "$scn" .scn)
  "$native" --script "$scn" --seed 1 >"$out/$name.native" 2>&1
  echo "exit $?" >>"$out/$name.native"
  node --no-experimental-fetch "$console_js" --script "$scn" --seed 1 >"$out/$name.web" 2>&1
  echo "exit $?" >>"$out/$name.web"
  count=$((count + 1))
  if ! diff -u "$out/$name.native" "$out/$name.web" >"$out/$name.diff"; then
    echo "scenario $name: the web build differs from the desktop build"
    cat "$out/$name.diff"
    failed=1
  fi
done
[ "$count" -gt 0 ] || { echo "no scenarios found"; exit 1; }
[ "$failed" -eq 0 ] && echo "all $count scenarios give the same results on both builds"
exit "$failed"
