#!/usr/bin/env bash
# The Windows phase of tools/test.sh: cross-builds orvandel.scr and the unit test programs with
# mingw-w64 (warnings as errors), runs the test programs under wine in a fresh prefix, and then
# the program itself under wine (tools/wine-e2e.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v wine >/dev/null 2>&1 || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  echo "windows: skipped: wine or the mingw-w64 compiler is not installed (tools/install-deps.sh installs them)"
  exit 0
fi
start=$SECONDS
cmake --preset windows -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build --preset windows -j"$(nproc)" >build/windows-build.log 2>&1 || {
  echo "windows: build failed (see build/windows-build.log)"; grep -E 'error|warning' build/windows-build.log | head -40; exit 1
}
echo "windows: built with -Werror in $((SECONDS - start)) s"
start=$SECONDS
# The Win32 backend's window tests need a display for wine: a private Xvfb when there is none.
display_wrap=()
[ -n "${DISPLAY:-}" ] || display_wrap=(xvfb-run -a -s "-screen 0 1024x768x24")
# A fresh prefix for each run, made before the programs start so that a failure to make it is
# reported as such rather than as a failing test program.
rm -rf build/windows/wineprefix
"${display_wrap[@]}" tools/wine-prefix.sh "$PWD/build/windows/wineprefix"
echo "windows: fresh wine prefix in $((SECONDS - start)) s"
"${display_wrap[@]}" ctest --preset windows -j"$(nproc)" --timeout 300 --output-on-failure
echo "windows: tests under wine in $((SECONDS - start)) s"
# The program itself under wine on a private Xvfb with a window manager: /s, /c, /p, /c:<HWND>.
start=$SECONDS
tools/wine-e2e.sh build/windows
echo "windows: end-to-end under wine in $((SECONDS - start)) s"
