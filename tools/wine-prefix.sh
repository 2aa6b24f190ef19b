#!/usr/bin/env bash
# Makes the wine prefix named by the first argument (wineboot -i, without the .NET and HTML
# installers' dialogs) unless it is already made. Safe to start from several programs at once:
# one makes it while the others wait. A failed wineboot is retried once from a clean prefix
# with the wine server stopped, and its output is printed, so that a failure says why.
# Usage: tools/wine-prefix.sh PREFIX
set -euo pipefail
export WINEPREFIX=$1
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
ready=$WINEPREFIX/.orvandel-ready
[ -e "$ready" ] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
log=$WINEPREFIX.log
(
  flock 9
  [ -e "$ready" ] && exit 0
  for attempt in 1 2; do
    rm -rf "$WINEPREFIX"
    # The wine server that wineboot leaves running must not inherit the lock, or it holds it
    # for as long as it runs and every other program waits here.
    if wineboot -i >"$log" 2>&1 9>&- && wineserver -w 9>&-; then
      touch "$ready"
      exit 0
    fi
    echo "wine-prefix: wineboot -i failed (attempt $attempt) in $WINEPREFIX:" >&2
    tail -n 20 "$log" >&2
    wineserver -k 9>&- 2>/dev/null || true
  done
  exit 1
) 9>"$WINEPREFIX.lock"
