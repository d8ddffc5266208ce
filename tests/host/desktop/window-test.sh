#!/usr/bin/env bash
# The desktop host in a real window under Xvfb: it shows the frame, and clicks reach the scene as
# touches at the right world points, also after the window was resized.
# Usage: window-test.sh PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1
out=$2
rm -rf "$out" && mkdir -p "$out"

# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
start_xvfb 90 140 "$out"

"$program" --demo --events "$out/events.txt" --writable "$out/writable" >"$out/game.log" 2>&1 &
game=$!
await_window
[ -n "$window" ] || { echo "no window appeared"; cat "$out/game.log"; exit 1; }
sleep 1

fail() { echo "FAIL: $*"; echo "--- events"; cat "$out/events.txt"; exit 1; }
# Waits until the game has traced N touches: a loaded machine may take a while to get there.
await_touches() {
  for _ in $(seq 100); do
    [ "$(grep -c '^touch began' "$out/events.txt" 2>/dev/null || true)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "expected $1 touches"
}

# The window has the frame's shape: a click in its middle is the middle of the 640 x 1136 frame.
read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')
xdotool mousemove --window "$window" $((width / 2)) $((height / 2)) click 1
await_touches 1
sleep 0.3
import -window root "$out/window.png"

# Wider than the frame: bars left and right, and the same point still lands in the middle.
xdotool windowsize "$window" 800 600
for _ in $(seq 50); do
  xdotool getwindowgeometry "$window" | grep -q 'Geometry: 800x600' && break
  sleep 0.1
done
sleep 0.5
xdotool mousemove --window "$window" 400 300 click 1
await_touches 2
# The top edge in the middle is the top of the frame.
xdotool mousemove --window "$window" 400 0 click 1
await_touches 3
# A click on the black bars is no touch.
xdotool mousemove --window "$window" 20 300 click 1
sleep 0.5
import -window root "$out/resized.png"

grep -c '^touch began' "$out/events.txt" | grep -qx 3 || fail "expected three touches"
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 3 && d > -3) }'; }
mapfile -t began < <(grep '^touch began' "$out/events.txt")
for i in 0 1; do
  read -r _ _ x y <<<"${began[$i]}"
  near "$x" 320 && near "$y" 568 || fail "touch $i at $x $y, expected the frame's middle"
done
read -r _ _ x y <<<"${began[2]}"
near "$x" 320 && near "$y" 1136 || fail "top-edge touch at $x $y"

# The screenshot shows the frame inside the window and black bars beside it. The demo's pictures
# move, so the frame's point is only required to be drawn (not black); the bar must be black.
geometry=$(xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}')
left=${geometry%%,*}
top=${geometry##*,}
pixel() { convert "$out/resized.png" -format "%[pixel:p{$(($left + $1)),$(($top + $2))}]" info: 2>/dev/null || true; }
frame=$(pixel 400 590)
bar=$(pixel 20 300)
case "$frame" in
  ""|*"(0,0,0)"*|black) fail "the window shows '$frame' where the frame should be" ;;
esac
case "$bar" in
  *"(0,0,0)"*|black) ;;
  *) fail "the bar beside the frame shows '$bar', not black" ;;
esac
echo "window test passed"
