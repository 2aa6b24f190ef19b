#!/usr/bin/env bash
# Checks the rules a compiler does not: sources follow .clang-format, only platform/backend/x11
# (and the tests' stand-ins for other X clients, tests/e2e/helpers) may include X11 and xkbcommon
# headers, only platform/backend/win32 (and its tests) <windows.h>, program code never reaches into the backends, and each layer includes only the headers
# of the layers below it (docs/ARCHITECTURE.md; the linker sees only calls).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
x11=$(grep -rlE '#include *<(X11|xkbcommon)/' --include='*.h' --include='*.cpp' . | grep -vE '^\./(platform/backend/x11|tests/e2e/helpers|build)/' || true)
if [ -n "$x11" ]; then
  echo "lint: X11 headers outside platform/backend/x11:"; echo "$x11"; status=1
fi
# <windows.h> defines macros (CreateWindow, ...) that would rename the platform layer's own names:
# only the Win32 backend, its tests and the tests' own Windows programs include it.
windows=$(grep -rliE '#include *<windows\.h>' --include='*.h' --include='*.cpp' . | grep -vE '^\./(platform/backend/win32|tests/platform/backend/win32|tests/e2e/wine|build)/' || true)
if [ -n "$windows" ]; then
  echo "lint: <windows.h> outside platform/backend/win32:"; echo "$windows"; status=1
fi
backend=$(grep -rlE '#include *"platform/backend/' app saver sprites ui gfx 2>/dev/null || true)
if [ -n "$backend" ]; then
  echo "lint: program code includes the backends:"; echo "$backend"; status=1
fi
# includes <files> <pattern> <what>: reports the files' #include lines that match the pattern.
includes() {
  local pattern=$2 what=$3 found
  found=$(printf '%s\n' $1 | grep -E '\.(h|cpp)$' | xargs -r grep -nE "#include *\"($pattern)" || true)
  if [ -n "$found" ]; then
    echo "lint: $what:"; echo "$found"; status=1
  fi
}
program='app/|saver/|sprites/|ui/|gfx/MyBitmap256'
raster=$(git ls-files gfx | grep -v '^gfx/MyBitmap256')
includes "$raster" "platform/|$program" "the raster engine (gfx/) includes the platform or the program"
includes "$(git ls-files platform/backend)" "platform/(win|afx)/|$program|gfx/" \
  "the backends include a layer above them"
includes "$(git ls-files platform/win)" "platform/afx/|$program" "platform/win includes a layer above it"
# The framework uses the window layer through its public headers only: Win*.h at its top.
includes "$(git ls-files platform/afx)" "platform/win/([^W\"]|W[^i]|Wi[^n]|[^\"]*/)|$program" \
  "platform/afx includes an internal header of platform/win or the program"
# The program uses the window layer only through the same public headers.
includes "$(git ls-files app saver sprites ui 'gfx/MyBitmap256*')" "platform/win/([^W\"]|W[^i]|Wi[^n]|[^\"]*/)" \
  "the program includes an internal header of platform/win"
if command -v clang-format >/dev/null 2>&1; then
  unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -o '^[^:]*' | sort -u || true)
  if [ -n "$unformatted" ]; then
    echo "lint: not formatted with clang-format (run: clang-format -i <file>):"; echo "$unformatted"; status=1
  fi
fi
exit $status
