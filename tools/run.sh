#!/usr/bin/env bash
# Builds Orvandel (the program only, not the tests or benchmarks) and runs it with the given
# arguments (default: the full-screen saver, /s). Without a display it starts a virtual X server
# on a display number the server picks itself, and prints how to look at it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target orvandel
binary=build/release/orvandel
[ $# -gt 0 ] || set -- /s
if [ -z "${DISPLAY:-}" ]; then
  # Xvfb writes the number of a display that no other server holds to -displayfd once it
  # accepts connections.
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; rm -f "$ready"' EXIT
  for _ in $(seq 100); do
    grep -q '^[0-9][0-9]*$' "$ready" 2>/dev/null && break
    kill -0 $xvfb 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  grep -q '^[0-9][0-9]*$' "$ready" || { echo "Xvfb did not report a display" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$ready")"
  echo "No display: running on the virtual X server $DISPLAY (take a look: xwd -root -display $DISPLAY | convert xwd:- shot.png)"
fi
"$binary" "$@"
