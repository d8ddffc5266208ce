#!/usr/bin/env bash
# A picture saved on the show stage in a real window, on an X server with only its built-in fonts
# (where no native message box can be shown): "Photo Saved!" is drawn inside the game's window,
# pressing its "Ok" closes it, and the save popup then closes. The way to the stage is found in
# dumps of a headless run of the same game, so the clicks follow the layout.
# Usage: window-save-test.sh PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1
out=$2
here=$(dirname "$0")
rm -rf "$out" && mkdir -p "$out"

# The path: the selectors of each press and how long the game needs after it.
steps=(
  "class=ButtonLayer,picture=home/2.png 2"
  "picture=characters/scene/3.png 1.2"
  "picture=menu/1b.png 2"
  "picture=characters/3/2.png 1.2"
  "picture=menu/1b.png 3.5"
  "picture=menu/1b.png 1.2"
  "picture=menu/1b.png 1.5"
  "picture=menu/5.png 0.8"
  "picture=menu/share/2.png 1"
)
# shellcheck source=window-path.sh
source "$here/window-path.sh"
record_path "$program" "${steps[@]}"

# shellcheck source=xvfb-session.sh
source "$here/xvfb-session.sh"
start_xvfb 191 240 "$out" -fp built-ins

"$program" --events "$out/events.txt" --writable "$out/writable" --album "$out/album" >"$out/game.log" 2>&1 &
game=$!
await_window
fail() { echo "FAIL: $*"; echo "--- events"; cat "$out/events.txt"; echo "--- log"; cat "$out/game.log"; exit 1; }
[ -n "$window" ] || fail "no window appeared"
await() {
  for _ in $(seq 300); do
    grep -q -- "$1" "$out/events.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "expected an event matching '$1'"
}
await '^scene home'
sleep 2.5

for i in "${!steps[@]}"; do
  read -r selector seconds <<<"${steps[$i]}"
  press_step "$i" "$selector" || fail "step $i"
  sleep "$seconds"
  sleep 0.5
  if [ "$i" -eq 4 ]; then
    # The dress-up at rest draws nothing new; a window hidden and shown again must still be
    # drawn, not left black.
    await '^scene dress'
    sleep 1
    xdotool windowunmap "$window"
    await '^clock paused'
    xdotool windowmap "$window"
    await '^clock running'
    sleep 1
    position=$(xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}')
    import -window root "$out/exposed.png"
    read -r wx wy < <(to_window 320 568)
    pixel=$(convert "$out/exposed.png" -format "%[pixel:p{$((${position%%,*} + wx)),$((${position##*,} + wy))}]" info:)
    case "$pixel" in
      *"(0,0,0)"*|black) fail "the window shown again is black: $pixel" ;;
    esac
  fi
done

await '^message-box "Photo Saved!"'
grep -q 'drawn in the game.s window' "$out/game.log" || fail "the box was not drawn in the window"
sleep 0.5
import -window root "$out/box.png"
# The box's button sits in the middle of the frame, 486 points up.
press_at 320 486
sleep 1
import -window root "$out/closed.png"
# With the box and then the popup closed, the stage takes touches again: its home button leads
# home (an open popup would have taken the press).
homes_before=$(grep -c '^scene home' "$out/events.txt" || true)
press_step 7 "picture=menu/2.png" || fail "no home button on the stage"
for _ in $(seq 100); do
  [ "$(grep -c '^scene home' "$out/events.txt" || true)" -gt "$homes_before" ] && break
  sleep 0.1
done
[ "$(grep -c '^scene home' "$out/events.txt" || true)" -gt "$homes_before" ] || fail "the popup did not close"
ls "$out/album"/*.jpg >/dev/null 2>&1 || fail "no picture in the album"
echo "window save test passed"
