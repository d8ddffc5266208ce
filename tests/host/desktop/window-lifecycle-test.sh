#!/usr/bin/env bash
# The game in a real window under Xvfb with no window manager: F11 to full screen and back leaves
# a frame that fits the window again, and hiding the window (what minimising is without a window
# manager) pauses the clock, music and effects until it is shown again. The window's first
# appearance sends no background/foreground pair.
# Usage: window-lifecycle-test.sh PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1
out=$2
rm -rf "$out" && mkdir -p "$out"

# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
start_xvfb 141 190 "$out"
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"' ERR

# A game that found no display (the server not yet taking clients) is started once more.
for attempt in 1 2; do
  rm -f "$out/events.txt"
  "$program" --events "$out/events.txt" --writable "$out/writable" >"$out/game.log" 2>&1 &
  game=$!
  await_window
  [ -n "$window" ] && break
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  echo "attempt $attempt: no window appeared"
  cat "$out/game.log"
  sleep 1
done
[ -n "$window" ] || { echo "no window appeared"; exit 1; }

fail() { echo "FAIL: $*"; echo "--- events"; cat "$out/events.txt"; echo "--- log"; cat "$out/game.log"; exit 1; }
# A loaded machine may take a while: each wait allows 20 seconds.
await() {
  for _ in $(seq 200); do
    grep -qx -- "$1" "$out/events.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "expected the event '$1'"
}
geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
# The window's own pixels, from a shot of the whole screen.
shot() {
  local position size
  position=$(xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}')
  size=$(geometry)
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "${size}+${position%%,*}+${position##*,}" +repage "$out/$1"
}

# The home, settled: its title and button have grown and only small glints move.
await "scene home"
sleep 4
grep -qx background "$out/events.txt" && fail "the first appearance sent the game to the background"
before=$(geometry)
shot before.png

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" F11
for _ in $(seq 200); do [ "$(geometry)" = 1280x1024 ] && break; sleep 0.1; done
[ "$(geometry)" = 1280x1024 ] || fail "F11 left the window at $(geometry), not the whole screen"
sleep 0.5
xdotool key --window "$window" F11
for _ in $(seq 200); do [ "$(geometry)" = "$before" ] && break; sleep 0.1; done
[ "$(geometry)" = "$before" ] || fail "after F11 twice the window is $(geometry), not $before"
sleep 1
shot after.png
# The same home, framed as before: a frame left at the screen's size would show only a slice.
differing=$(compare -metric AE -fuzz 12% "$out/before.png" "$out/after.png" "$out/diff.png" 2>&1 || true)
total=$(( ${before%%x*} * ${before##*x} ))
[ "${differing%%.*}" -lt $(( total / 20 )) ] || fail "after F11 twice $differing of $total pixels differ from before"

# Away and back.
xdotool windowunmap "$window"
await "clock paused"
grep -qx background "$out/events.txt" || fail "hiding the window did not send the game to the background"
grep -qx music-pause "$out/events.txt" || fail "the music did not pause"
grep -qx effect-pause-all "$out/events.txt" || fail "the effects did not pause"
xdotool windowmap "$window"
await "clock running"
grep -qx foreground "$out/events.txt" || fail "showing the window again did not bring the game back"
grep -qx music-resume "$out/events.txt" || fail "the music did not resume"
grep -qx effect-resume-all "$out/events.txt" || fail "the effects did not resume"
[ "$(grep -cx background "$out/events.txt")" -eq 1 ] || fail "more than one trip to the background"
echo "window lifecycle test passed"
