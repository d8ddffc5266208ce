#!/usr/bin/env bash
# A tool dragged in a real window reaches the screen whole: the window only redraws the part of
# each frame that changed, and with the soap dragged round her face and then held still, the
# window shows exactly what a full redraw of it shows (forced by resizing the window and back),
# and no longer what it showed before the drag. Stale pixels along the soap's way, or a change
# never sent to the display, would tell the two apart.
# Usage: window-drag-test.sh PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1
out=$2
here=$(dirname "$0")
rm -rf "$out" && mkdir -p "$out"

steps=(
  "class=ButtonLayer,picture=home/2.png 2"
  "picture=characters/scene/1.png 1.2"
  "picture=menu/1b.png 2"
  "picture=characters/1/1.png 1.2"
  "picture=menu/1b.png 4"
)
# shellcheck source=window-path.sh
source "$here/window-path.sh"
record_path "$program" "${steps[@]}"
echo "dump spa.json" >>"$out/path.txt"
"$program" --headless --script "$out/path.txt" --writable "$out/headless" --screenshots "$out/dumps" \
  >"$out/headless.log" 2>&1

# shellcheck source=xvfb-session.sh
source "$here/xvfb-session.sh"
start_xvfb 341 390 "$out"
"$program" --events "$out/events.txt" --writable "$out/writable" >"$out/game.log" 2>&1 &
game=$!
await_window
fail() { echo "FAIL: $*"; echo "--- events"; cat "$out/events.txt"; echo "--- log"; cat "$out/game.log"; exit 1; }
[ -n "$window" ] || fail "no window appeared"
for _ in $(seq 200); do grep -q '^scene home' "$out/events.txt" 2>/dev/null && break; sleep 0.1; done
sleep 2.5
press_path "${steps[@]}" || fail "the way to the spa"

geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
# The window's own pixels, from a shot of the whole screen.
shot() {
  local position
  position=$(xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}')
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "$(geometry)+${position%%,*}+${position##*,}" +repage "$out/$1"
}
differing() { compare -metric AE "$out/$1" "$out/$2" null: 2>&1 || true; }

shot before.png
read -r sx sy < <(centre_of "$out/dumps/spa.json" "class=ToolLayer,tag=1,picture=spa/tools/1c.png")
read -r fx fy < <(centre_of "$out/dumps/spa.json" "tag=53")
read -r wsx wsy < <(to_window "$sx" "$sy")
read -r wfx wfy < <(to_window "$fx" "$fy")
xdotool mousemove --window "$window" "$wsx" "$wsy" mousedown 1
for k in $(seq 1 20); do
  xdotool mousemove --window "$window" $((wsx + (wfx - wsx) * k / 20)) $((wsy + (wfy - wsy) * k / 20))
  sleep 0.02
done
# Round her face and back to its middle, in small steps as a hand moves.
python3 - "$wfx" "$wfy" <<'PY' | while read -r x y; do xdotool mousemove --window "$window" "$x" "$y"; sleep 0.02; done
import math, sys
cx, cy = map(float, sys.argv[1:])
for k in range(61):
    a = 2 * math.pi * k / 30
    r = 40 * math.sin(math.pi * k / 60)
    print(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)))
PY
sleep 1.5
shot moved.png

size=$(geometry)
xdotool windowsize "$window" $((${size%x*} + 7)) "${size#*x}"
for _ in $(seq 50); do [ "$(geometry)" != "$size" ] && break; sleep 0.1; done
sleep 0.5
xdotool windowsize "$window" "${size%x*}" "${size#*x}"
for _ in $(seq 50); do [ "$(geometry)" = "$size" ] && break; sleep 0.1; done
sleep 1
shot redrawn.png
xdotool mouseup 1

moved=$(differing before.png redrawn.png)
[ "${moved%%.*}" -gt 500 ] || fail "the drag changed only $moved pixels of the window"
left=$(differing moved.png redrawn.png)
[ "$left" = 0 ] || fail "$left pixels of the window differ from a full redraw of it (see $out/moved.png, $out/redrawn.png)"
echo "window drag test passed"
