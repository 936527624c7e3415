#!/usr/bin/env bash
# F11 and Alt+Enter in a real window on a virtual X display, once under
# openbox and once with no window manager at all: the first toggle fills the
# screen with the letterboxed picture, the second brings the window back at its
# old size and place, and a click on the Exit button, where it is drawn, ends
# the game in either state.
#   tests/app/fullscreen_toggles.sh ROCKBORE
set -euo pipefail

program=${1:?usage: fullscreen_toggles.sh ROCKBORE}
screen_w=1280
screen_h=800
# The Exit button's centre in the 440 x 330 view.
exit_x=116
exit_y=270

scratch=$(mktemp -d)
xvfb=
wm=
game=
stop() {
  for pid in $game $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  game= wm= xvfb=
}
trap 'stop; rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL ($case): $*" >&2
  exit 1
}

# A free display number from :190 up. A server that finds its number taken
# meanwhile (another test starting at the same moment) exits, and the next
# number is tried.
start_display() {
  local n=190
  while [ "$n" -lt 290 ]; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >/dev/null 2>&1 &
      xvfb=$!
      export DISPLAY=":$n"
      for _ in $(seq 100); do
        kill -0 "$xvfb" 2>/dev/null || break
        if xdotool getmouselocation >/dev/null 2>&1; then
          # Answered by our own server, not by one that holds the number already.
          sleep 0.2
          kill -0 "$xvfb" 2>/dev/null && return 0
          break
        fi
        sleep 0.05
      done
      kill "$xvfb" 2>/dev/null || true
      wait "$xvfb" 2>/dev/null || true
      xvfb=
    fi
    n=$((n + 1))
  done
  fail "no display could be started"
}

start_game() {
  SDL_AUDIODRIVER=dummy "$program" --windowed --save-dir "$scratch/save-$case" >"$scratch/log" 2>&1 &
  game=$!
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^rockbore' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "no window"
  # Mapped, placed by the window manager and drawn.
  sleep 1
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# x y width height of the window on the screen.
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# Waits until the window has the given geometry (a pattern over "x y w h").
await_geometry() {
  for _ in $(seq 100); do
    [[ "$(geometry)" == $1 ]] && return 0
    sleep 0.05
  done
  fail "window at $(geometry), expected $1"
}

# The colour of one screen pixel, as ImageMagick writes it ("#RRGGBB").
pixel() {
  import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 {print $3}'
}

# The picture fills the screen's height and is letterboxed left and right: the
# bars are black, the picture's edges and middle are not.
check_letterboxed() {
  sleep 0.5
  local bar=$(((screen_w - screen_h * 440 / 330) / 2))
  for at in "$((bar / 2)) $((screen_h / 2))" "$((screen_w - bar / 2)) $((screen_h / 2))"; do
    [ "$(pixel $at)" = "#000000" ] || fail "no black bar at $at: $(pixel $at)"
  done
  for at in "$((screen_w / 2)) 2" "$((screen_w / 2)) $((screen_h - 3))" "$((bar + 3)) $((screen_h / 2))"; do
    [ "$(pixel $at)" != "#000000" ] || fail "the picture does not reach $at"
  done
}

# A click at a point of the view, through the window's size now.
click_exit() {
  read -r _ _ w h <<<"$(geometry)"
  local x y
  x=$(awk -v w="$w" -v h="$h" -v vx="$exit_x" 'BEGIN {s = (w / 440 < h / 330) ? w / 440 : h / 330;
    printf "%d", (w - 440 * s) / 2 + vx * s}')
  y=$(awk -v w="$w" -v h="$h" -v vy="$exit_y" 'BEGIN {s = (w / 440 < h / 330) ? w / 440 : h / 330;
    printf "%d", (h - 330 * s) / 2 + vy * s}')
  xdotool mousemove --window "$window" "$x" "$y" click 1
  for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || { game=; return 0; }
    sleep 0.05
  done
  fail "a click on Exit at ($x, $y) of a ${w}x${h} window did nothing"
}

# Each case: the key that goes fullscreen, then the one that comes back (none:
# the click is made in the fullscreen picture).
for manager in openbox none; do
  for keys in "F11 none" "alt+Return F11" "F11 alt+Return"; do
    read -r first second <<<"$keys"
    case="$manager: $first, then $second"
    start_display
    if [ "$manager" = openbox ]; then
      openbox >/dev/null 2>&1 &
      wm=$!
      sleep 0.5
    fi
    start_game
    before=$(geometry)
    xdotool key "$first"
    await_geometry "0 0 $screen_w $screen_h"
    check_letterboxed
    if [ "$second" != none ]; then
      xdotool key "$second"
      await_geometry "$before"
    fi
    click_exit
    stop
  done
done
echo "fullscreen toggles: ok"
