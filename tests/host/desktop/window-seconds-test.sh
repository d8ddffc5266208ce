#!/usr/bin/env bash
# --seconds ends a window's run too: the game plays that long, then closes with status 0.
# Usage: window-seconds-test.sh PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1
out=$2
rm -rf "$out" && mkdir -p "$out"
# shellcheck source=xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"
start_xvfb 291 340 "$out"
# Under the sanitizers no leak check at the end: the OpenGL driver that SDL loads is unloaded by
# then, so what it keeps for the process's life cannot even be told apart from ours.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
status=0
timeout 60 "$program" --seconds 2 --events "$out/events.txt" --writable "$out/writable" >"$out/game.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: status $status"; cat "$out/game.log"; exit 1; }
grep -q '^scene home' "$out/events.txt" || { echo "FAIL: the game did not play"; exit 1; }
echo "window seconds test passed"
