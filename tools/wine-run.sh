#!/usr/bin/env bash
# Runs a Windows program under wine, in the prefix named by the first argument, which is made
# at its first use (tools/wine-prefix.sh). The Windows build's tests run through this (CMake's
# cross-compiling emulator); tools/test-windows.sh makes a fresh prefix before each run.
# Usage: tools/wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
"$(dirname "$0")/wine-prefix.sh" "$WINEPREFIX"
exec wine "$@"
