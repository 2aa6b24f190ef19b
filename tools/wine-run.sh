#!/usr/bin/env bash
# Runs a Windows program under wine, in the prefix named by the first argument, which is made
# (wineboot -i, without the .NET and HTML installers' dialogs) at its first use. The Windows
# build's tests run through this (CMake's cross-compiling emulator); tools/test.sh deletes the
# prefix first, so that each run starts from a fresh one.
# Usage: tools/wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -e "$WINEPREFIX/.orvandel-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -e "$WINEPREFIX/.orvandel-ready" ]; then
      rm -rf "$WINEPREFIX"
      # The wine server that wineboot leaves running must not inherit the lock, or it holds it
      # for as long as it runs and every other program waits here.
      wineboot -i >/dev/null 2>&1 9>&-
      touch "$WINEPREFIX/.orvandel-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
