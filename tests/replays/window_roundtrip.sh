#!/usr/bin/env bash
# The program records a game in a window until it is closed, and plays the
# recording back in a window and headless to the same line:
# tests/replays/window_roundtrip.sh PROGRAM
set -euo pipefail
program=${1:?the program}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Under AddressSanitizer: a window's drivers, which SDL loads and unloads,
# leave allocations that LeakSanitizer can name no library for (the program
# leaks them with or without a replay); the replay code's own memory is
# checked by the unit tests, which run it headless.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# SIGTERM closes the window as the window manager's close button does.
timeout -s TERM 3 "$program" --record "$dir/run.rbr" --scene room_default --seed 3 \
  --save-dir "$dir/save" >"$dir/record.out" || true
grep -q '^recorded [0-9]* frames into ' "$dir/record.out" || { cat "$dir/record.out"; exit 1; }
headless=$("$program" --replay "$dir/run.rbr" --headless)
window=$("$program" --replay "$dir/run.rbr")
case "$headless" in
  "replay: "*" frames, hash "*) ;;
  *) echo "headless: $headless"; exit 1 ;;
esac
[ "$headless" = "$window" ] || { echo "headless: $headless; in a window: $window"; exit 1; }
echo "$headless"
