#!/usr/bin/env bash
# Checks the rules a compiler does not: sources follow .clang-format, only platform/backend/x11
# (and the tests' stand-ins for other X clients, tests/e2e/helpers) may include X11 headers, only
# platform/backend/wayland (with its tests and the tests' Wayland clients) Wayland headers, and
# xkbcommon only those two backends and their keysym tables (platform/backend/xkb), libdbus-1
# only platform/backend/dbus, only platform/backend/win32 (and its tests) <windows.h>, program code
# never reaches into the backends, and each layer includes only the headers of the layers below it
# (docs/ARCHITECTURE.md; the linker sees only calls).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
x11=$(grep -rlE '#include *<X11/' --include='*.h' --include='*.cpp' . | grep -vE '^\./(platform/backend/x11|tests/e2e/helpers|build)/' || true)
if [ -n "$x11" ]; then
  echo "lint: X11 headers outside platform/backend/x11:"; echo "$x11"; status=1
fi
# libdbus-1 only in GNOME's idle monitor.
dbus=$(grep -rlE '#include *<dbus/' --include='*.h' --include='*.cpp' . | grep -vE '^\./(platform/backend/dbus|tests/e2e/helpers|build)/' || true)
if [ -n "$dbus" ]; then
  echo "lint: D-Bus headers outside platform/backend/dbus:"; echo "$dbus"; status=1
fi
# xkbcommon reads keymaps for the two keysym backends and their shared keysym tables.
xkb=$(grep -rlE '#include *<xkbcommon/' --include='*.h' --include='*.cpp' . | grep -vE '^\./(platform/backend/(x11|xkb|wayland)|tests/e2e/helpers|build)/' || true)
if [ -n "$xkb" ]; then
  echo "lint: xkbcommon headers outside platform/backend/{x11,xkb,wayland}:"; echo "$xkb"; status=1
fi
# Wayland's headers, the system's and the generated protocol ones, belong to the Wayland backend,
# its tests and the tests' own Wayland clients.
wayland=$(grep -rlE '#include *[<"]([^">]*/)?(wayland-[^">]*\.h|[^">]*-client-protocol\.h)[">]' --include='*.h' --include='*.cpp' --include='*.c' . | grep -vE '^\./(platform/backend/wayland|tests/platform/backend/wayland|tests/support/wayland|build)/' || true)
if [ -n "$wayland" ]; then
  echo "lint: Wayland headers outside platform/backend/wayland:"; echo "$wayland"; status=1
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
# Every #include of the tracked sources, "..." and <...> alike, one a line as
# file TAB line TAB path TAB written TAB text, where path is what the compiler opens, from the top
# of the tree: a quoted path relative to the including file's folder (../../app/Settings.h, or a
# file beside it) is made relative to the top, so no spelling gets past the rules below.
include_lines=$(git ls-files '*.h' '*.cpp' |
  xargs -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
  awk -v tracked="$(git ls-files)" '
    function normal(path,   n, parts, out, k, i, joined) {
      n = split(path, parts, "/"); k = 0
      for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
        out[++k] = parts[i]
      }
      joined = ""
      for (i = 1; i <= k; i++) joined = joined (i > 1 ? "/" : "") out[i]
      return joined
    }
    BEGIN { n = split(tracked, t, "\n"); for (i = 1; i <= n; i++) known[t[i]] = 1 }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      written = text; sub(/^[^<"]*[<"]/, "", written); sub(/[>"].*/, "", written)
      path = normal(written)
      dir = file; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
      if (text ~ /include[ \t]*"/) {
        beside = normal(dir "/" written)
        if (written ~ /^\.\.?\// || (beside in known)) path = beside
      }
      print file "\t" line "\t" path "\t" written "\t" text
    }')
# includes <files> <pattern> <what>: reports the files' #include lines whose path (from the top of
# the tree) begins with the pattern.
includes() {
  local pattern=$2 what=$3 found
  found=$(printf '%s\n' "$include_lines" | awk -F'\t' -v files="$1" -v pattern="^($pattern)" '
    BEGIN { n = split(files, f, "\n"); for (i = 1; i <= n; i++) mine[f[i]] = 1 }
    ($1 in mine) && $3 ~ pattern { print $1 ":" $2 ":" $5 ($3 == $4 ? "" : "  (" $3 ")") }')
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
includes "$(git ls-files app saver sprites ui 'gfx/MyBitmap256*')" \
  "platform/win/([^W\"]|W[^i]|Wi[^n]|[^\"]*/)|platform/backend/" \
  "the program includes an internal header of platform/win, or the backends"
# Floors inside the program: the saver knows nothing of the application that runs it or of the
# dialogs beside it, the sprite engine nothing of the saver, the dialogs or the application that
# use it, and CMyBitmap256 nothing of the program above it.
includes "$(git ls-files saver)" "app/|ui/" "saver/ includes the application or the dialogs"
includes "$(git ls-files sprites)" "saver/|ui/|app/" \
  "sprites/ includes the saver, the dialogs or the application"
includes "$(git ls-files 'gfx/MyBitmap256*')" "sprites/|saver/|ui/|app/" \
  "gfx/MyBitmap256 includes the program above it"
if command -v clang-format >/dev/null 2>&1; then
  unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -o '^[^:]*' | sort -u || true)
  if [ -n "$unformatted" ]; then
    echo "lint: not formatted with clang-format (run: clang-format -i <file>):"; echo "$unformatted"; status=1
  fi
fi
exit $status
