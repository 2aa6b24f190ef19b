#!/usr/bin/env bash
# Checks the rules a compiler does not: sources follow .clang-format, only platform/backend/x11
# may include X11 (and xkbcommon) headers, and program code never reaches into the backends.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
x11=$(grep -rlE '#include *<(X11|xkbcommon)/' --include='*.h' --include='*.cpp' . | grep -vE '^\./(platform/backend/x11|build)/' || true)
if [ -n "$x11" ]; then
  echo "lint: X11 headers outside platform/backend/x11:"; echo "$x11"; status=1
fi
backend=$(grep -rlE '#include *"platform/backend/' app saver sprites ui gfx 2>/dev/null || true)
if [ -n "$backend" ]; then
  echo "lint: program code includes the backends:"; echo "$backend"; status=1
fi
if command -v clang-format >/dev/null 2>&1; then
  unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -o '^[^:]*' | sort -u || true)
  if [ -n "$unformatted" ]; then
    echo "lint: not formatted with clang-format (run: clang-format -i <file>):"; echo "$unformatted"; status=1
  fi
fi
exit $status
