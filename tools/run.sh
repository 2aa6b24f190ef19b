#!/usr/bin/env bash
# Builds Orvandel and runs it with the given arguments (default: the full-screen saver, /s).
# Without a display it starts a virtual X server and prints how to look at it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
binary=build/release/orvandel
[ $# -gt 0 ] || set -- /s
if [ -z "${DISPLAY:-}" ]; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
  export DISPLAY="$display"
  echo "No display: running on the virtual X server $DISPLAY (take a look: xwd -root -display $DISPLAY | convert xwd:- shot.png)"
fi
"$binary" "$@"
