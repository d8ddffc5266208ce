# Sourced by the window tests: a private Xvfb display for the test's length.
# Usage: start_xvfb FIRST LAST OUTPUT_DIR [XVFB_ARGS...] — takes the first free display number in FIRST..LAST,
# exports DISPLAY (and SDL's dummy audio driver) and waits until the server answers. On exit the
# game whose process id the test keeps in `game`, then the server, are stopped.
start_xvfb() {
  local first=$1 last=$2 out=$3 n
  shift 3
  display=""
  for n in $(seq "$first" "$last"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number"; exit 1; }
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp "$@" >"$out/xvfb.log" 2>&1 &
  xvfb=$!
  game=""
  trap 'stop_xvfb' EXIT
  export DISPLAY=$display SDL_AUDIODRIVER=dummy
  # A loaded machine, or a server with many fonts to index, may take seconds to answer.
  local answered=""
  for _ in $(seq 300); do
    if xdpyinfo >/dev/null 2>&1; then answered=1; break; fi
    sleep 0.1
  done
  [ -n "$answered" ] || { echo "the X server on $display did not answer within 30 s"; cat "$out/xvfb.log"; exit 1; }
}

stop_xvfb() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}

# Sets `window` to the game's window once it appears (within 20 seconds), else to nothing.
await_window() {
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --name "^Sparkle Salon$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
}
