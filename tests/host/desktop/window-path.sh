# Sourced by the window tests and the window bench: presses in a real window at the places a
# headless run of the same game found in its dumps, so the clicks follow the layout.
# Needs `window` (the X window id) and `out` (a folder).

# record_path PROGRAM STEP...: each STEP is "SELECTOR SECONDS"; a headless run dumps the scene
# before each press into $out/dumps/step-N.json.
record_path() {
  local program=$1 i selector seconds
  shift
  {
    echo "wait 2.5"
    i=0
    for step in "$@"; do
      read -r selector seconds <<<"$step"
      echo "dump step-$i.json"
      echo "tap-node $selector"
      echo "wait $seconds"
      i=$((i + 1))
    done
  } >"$out/path.txt"
  "$program" --headless --script "$out/path.txt" --writable "$out/headless" --screenshots "$out/dumps" \
    >"$out/headless.log" 2>&1 || { echo "the headless run failed"; cat "$out/headless.log"; return 1; }
}

# to_window X Y: a world point (y up) of the 640 x 1136 frame to the window's pixels, letterboxed.
to_window() {
  local width height
  read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')
  python3 - "$width" "$height" "$1" "$2" <<'PY'
import sys
w, h, x, y = map(float, sys.argv[1:])
s = min(w / 640, h / 1136)
print(round((w - 640 * s) / 2 + x * s), round((h - 1136 * s) / 2 + (1136 - y) * s))
PY
}

# centre_of DUMP SELECTOR: the centre of the topmost shown node whose fields (picture, class,
# tag) all match, in world points.
centre_of() {
  python3 - "$1" "$2" <<'PY'
import json, sys
dump, selector = sys.argv[1], sys.argv[2]
want = dict(part.split("=", 1) for part in selector.split(","))
found = []
def walk(node):
    for child in node.get("children", []):
        walk(child)
    if node.get("shown") and all(str(node.get(k)) == v for k, v in want.items()):
        found.append(node)
walk(json.load(open(dump))["root"])
if not found:
    sys.exit(f"{selector} is not in {dump}")
x, y, w, h = found[-1]["box"]
print(x + w / 2, y + h / 2)
PY
}

# press_at X Y: a press and lift at a world point.
press_at() {
  local wx wy
  read -r wx wy < <(to_window "$1" "$2")
  xdotool mousemove --window "$window" "$wx" "$wy" mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

# press_step N SELECTOR: a press on the node the headless run found before its step N.
press_step() {
  local x y
  read -r x y < <(centre_of "$out/dumps/step-$1.json" "$2") || return 1
  press_at "$x" "$y"
}

# press_path STEP...: every step of a recorded path in turn, each followed by its wait.
press_path() {
  local i=0 selector seconds
  for step in "$@"; do
    read -r selector seconds <<<"$step"
    press_step "$i" "$selector" || return 1
    sleep "$seconds"
    i=$((i + 1))
  done
}
