#!/usr/bin/env bash
# CPU of the window's process, as a share of one core, under Xvfb (no GPU: Mesa's software
# OpenGL, which the window leaves for its own surface) with SDL's dummy audio driver: 10 s on the
# idle home, the way to the dress-up (scenes sliding in, whole frames changing), 10 s of the idle
# dress-up, 10 s with the spa's soap held still on her face and 10 s with it moving. Each program
# given is measured in turn, in one run, so that two builds can be compared side by side.
# Usage: bench/window-cpu.sh PROGRAM [PROGRAM...]   (needs Xvfb and xdotool; about a minute each)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
support=$here/../tests/host/desktop
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# shellcheck source=../tests/host/desktop/window-path.sh
source "$support/window-path.sh"
# shellcheck source=../tests/host/desktop/xvfb-session.sh
source "$support/xvfb-session.sh"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# measure LABEL [COMMAND...]: the process's CPU while COMMAND runs (or over 10 s of rest).
measure() {
  local label=$1 before after start
  shift
  before=$(cpu_ticks "$game")
  start=$(date +%s.%N)
  if [ $# -gt 0 ]; then "$@"; else sleep 10; fi
  after=$(cpu_ticks "$game")
  awk -v l="$label" -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$(date +%s.%N)" -v s0="$start" \
    'BEGIN { printf "  %-22s %5.1f %% of a core\n", l, 100 * t / hz / (s - s0) }'
}
# Ten seconds of the finger going round her face.
circle() {
  python3 - "$@" <<'PY' | while read -r x y; do xdotool mousemove --window "$window" "$x" "$y"; done
import math, sys, time
cx, cy, r = map(float, sys.argv[1:])
start = time.time()
while time.time() - start < 10:
    a = (time.time() - start) * 4
    print(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)), flush=True)
    time.sleep(1 / 60)
PY
}

for program in "$@"; do
  echo "$program"
  rm -rf "${out:?}"/*
  dress=("class=ButtonLayer,picture=home/2.png 2" "picture=characters/scene/3.png 1.2" "picture=menu/1b.png 2"
         "picture=characters/3/2.png 1.2" "picture=menu/1b.png 4")
  record_path "$program" "${dress[@]}"
  mv "$out/dumps" "$out/dress-dumps"
  spa=("class=ButtonLayer,picture=home/2.png 2" "picture=characters/scene/1.png 1.2" "picture=menu/1b.png 2"
       "picture=characters/1/1.png 1.2" "picture=menu/1b.png 4")
  record_path "$program" "${spa[@]}"
  echo "dump spa.json" >>"$out/path.txt"
  "$program" --headless --script "$out/path.txt" --writable "$out/headless" --screenshots "$out/dumps" >/dev/null 2>&1

  start_xvfb 241 290 "$out"
  "$program" --writable "$out/writable" >/dev/null 2>&1 &
  game=$!
  await_window
  sleep 6
  measure "idle home"
  cp -r "$out/dumps" "$out/spa-dumps"
  rm -rf "$out/dumps" && cp -r "$out/dress-dumps" "$out/dumps"
  # Scenes sliding in and pictures growing: whole frames changing.
  measure "way to the dress-up" press_path "${dress[@]}"
  sleep 2
  measure "idle dress-up"
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true

  "$program" --writable "$out/writable" >/dev/null 2>&1 &
  game=$!
  sleep 6
  await_window
  rm -rf "$out/dumps" && cp -r "$out/spa-dumps" "$out/dumps"
  press_path "${spa[@]}"
  read -r sx sy < <(centre_of "$out/dumps/spa.json" "class=ToolLayer,tag=1,picture=spa/tools/1c.png")
  read -r fx fy < <(centre_of "$out/dumps/spa.json" "tag=53")
  read -r wsx wsy < <(to_window "$sx" "$sy")
  read -r wfx wfy < <(to_window "$fx" "$fy")
  xdotool mousemove --window "$window" "$wsx" "$wsy" mousedown 1
  for k in $(seq 1 20); do
    xdotool mousemove --window "$window" $((wsx + (wfx - wsx) * k / 20)) $((wsy + (wfy - wsy) * k / 20))
    sleep 0.02
  done
  sleep 1
  measure "soap held still"
  if [ -n "${PERF_OUT:-}" ]; then perf record -F 499 -g -p "$game" -o "$PERF_OUT" -- sleep 10 >/dev/null 2>&1 & fi
  measure "soap moving" circle "$wfx" "$wfy" 60
  xdotool mouseup 1
  stop_xvfb
  wait 2>/dev/null || true
done
