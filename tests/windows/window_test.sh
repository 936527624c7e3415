#!/usr/bin/env bash
# Plays the Windows game in a real window under Wine, as a player would, on a
# virtual X display with a window manager:
#   tests/windows/window_test.sh ROCKBORE_EXE DISPLAY_NUMBER SHOTS_FOLDER
# The main menu is drawn (a screenshot with many colours), a click on Play
# enters the game (the picture changes), Escape saves into the prefix's
# %APPDATA%\rockbore, a second copy started meanwhile says the game is already
# running and touches nothing, and a second start resumes that game (its clock
# goes on from the saved time instead of starting again). Runs in $WINEPREFIX.
set -euo pipefail
exe=${1:?the rockbore.exe to play}
display=${2:?a free X display number}
shots=${3:?a folder for the screenshots}
mkdir -p "$shots"
export DISPLAY=":$display" WINEDEBUG=${WINEDEBUG:--all} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

fail() {
  echo "window test: $*" >&2
  exit 1
}

xvfb= wm= game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

[ -e "/tmp/.X11-unix/X$display" ] && fail "display :$display is taken"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
openbox >/dev/null 2>&1 &
wm=$!

# Where this prefix keeps %APPDATA%\rockbore.
appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
saves=$(winepath -u "$appdata" 2>/dev/null)/rockbore
[ -n "$appdata" ] || fail "no %APPDATA% in the prefix"
rm -rf "$saves"

window=
# The game's window, found again before each use: Wine may replace the X
# window behind it while it starts.
find_window() {
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^rockbore$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && return
    sleep 0.2
  done
  fail "no rockbore window is there"
}

start_game() {  # the log file
  wine "$exe" >"$1" 2>&1 &
  game=$!
  find_window
  sleep 2  # the first frames
  find_window
}

press() {  # key
  find_window
  xdotool key --window "$window" "$1" || fail "could not send $1 to the window"
}

stop_game() {
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=
  for _ in $(seq 50); do
    xdotool search --name '^rockbore$' >/dev/null 2>&1 || break
    sleep 0.1
  done
}

shot() {  # file: the window's picture
  find_window
  import -window "$window" "$1" || fail "no picture of the window"
}

colours() { convert "$1" -format '%k' info:; }

# The clock of the saved game, once a save newer than the marker file is there.
saved_time() {  # marker file
  for _ in $(seq 100); do
    local f
    f=$(find "$saves" -maxdepth 1 -name '*.ini' -newer "$1" 2>/dev/null | head -1 || true)
    if [ -n "$f" ]; then
      sleep 0.3  # the rename is done; let the flush settle
      tr -d '\r' <"$f" | sed -n 's/^game_time=//p' | head -1
      return
    fi
    sleep 0.1
  done
}

click_play() {
  # Play's middle: (116, 116) of the 440 x 330 view, at the default scale 2.
  find_window
  xdotool mousemove --window "$window" 232 232 click 1 || fail "could not click Play"
}

# ---- the first start: menu, Play, a few seconds of play, Escape.
start_game "$shots/first.log"
shot "$shots/menu.png"
n=$(colours "$shots/menu.png")
[ "$n" -gt 200 ] || fail "the main menu looks blank ($n colours; $shots/menu.png)"
click_play
sleep 3
shot "$shots/game.png"
differ=$(compare -metric AE "$shots/menu.png" "$shots/game.png" /dev/null 2>&1 || true)
[ "${differ%% *}" -gt 50000 ] 2>/dev/null || fail "Play did not change the picture ($differ pixels)"
sleep 2
marker=$(mktemp)
press Escape
first=$(saved_time "$marker")
[ -n "$first" ] || fail "Escape saved nothing into $saves"
shot "$shots/paused.png"

# ---- a second copy on the same folder, while the first plays on.
find_window
before=$(cd "$saves" && find . -type f -exec md5sum {} + | sort)
wine "$exe" >"$shots/second-copy.log" 2>&1 &
copy=$!
# It says so on stderr, then in a message box, which is answered.
for _ in $(seq 100); do
  grep -q "already running" "$shots/second-copy.log" && break
  sleep 0.1
done
grep -q "The game is already running with this save folder." "$shots/second-copy.log" ||
  fail "a second copy did not say the game is running: $(cat "$shots/second-copy.log")"
# The box is the window of that name that is not the game's; it is answered
# with Return until its program ends.
for _ in $(seq 100); do
  kill -0 "$copy" 2>/dev/null || break
  box=$(xdotool search --onlyvisible --name '^rockbore$' 2>/dev/null | grep -vx "$window" | tail -1 || true)
  if [ -n "$box" ]; then
    [ -e "$shots/second-copy.png" ] || import -window "$box" "$shots/second-copy.png" 2>/dev/null || true
    xdotool key --window "$box" Return 2>/dev/null || true
  fi
  sleep 0.2
done
[ -e "$shots/second-copy.png" ] || fail "the second copy showed no message box"
status=0
wait "$copy" || status=$?
[ "$status" -eq 1 ] || fail "the second copy ended with status $status, expected 1"
after=$(cd "$saves" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "the second copy changed the save folder"
echo "a second copy said the game is running, ended with status 1 and touched nothing"
stop_game
echo "first start: menu drawn ($n colours), Play entered the game, Escape saved at game_time $first"

# ---- the second start: Play resumes the saved game.
start_game "$shots/second.log"
click_play
sleep 1.5
touch "$marker"
press Escape
second=$(saved_time "$marker")
rm -f "$marker"
[ -n "$second" ] || fail "the second Escape saved nothing"
shot "$shots/resumed.png"
stop_game
awk -v a="$first" -v b="$second" 'BEGIN { exit !(b > a) }' ||
  fail "the second start did not resume: game_time $second after $first"
echo "second start: resumed, saved at game_time $second"
