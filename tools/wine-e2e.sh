#!/usr/bin/env bash
# End-to-end run of the Windows build under wine, on a private Xvfb with openbox (without a window
# manager wine stalls when a window closes) and a fresh wine prefix. It checks what a person
# would: /s shows the scene from the values put into the registry, a move of 3 px or less keeps
# it and a key ends it; /c stores into the registry and shows the validation message; /p puts a
# child over the host's client area that ends with the host; /c:<HWND> makes the dialog owned by
# (modal to) the host's window; the installer puts the saver into the system folder, registers
# its uninstaller, and a silent uninstall removes both. Screenshots go to build/windows/wine-e2e/ for a person to look at.
# Wine does not show a child window's pixels when another process owns the parent, so the
# preview's pixels are checked on the headless backend by the unit tests, not here.
#   tools/wine-e2e.sh [build dir, default build/windows]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
scr=$(realpath "$build/orvandel.scr")
host=$(realpath "$build/tests/saver_host.exe")
for tool in wine xvfb-run Xvfb openbox xdotool xwd convert python3; do
  command -v "$tool" >/dev/null || { echo "wine-e2e: $tool is not installed"; exit 2; }
done
[ -f "$scr" ] && [ -f "$host" ] || { echo "wine-e2e: build $build first (orvandel, saver_host)"; exit 2; }

out=$build/wine-e2e
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d /tmp/orvandel-wine-e2e.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
openbox >"$work/openbox.log" 2>&1 &
openbox=$!
cleanup() {
  wineserver -k 2>/dev/null
  kill "$openbox" "$xvfb" 2>/dev/null
  [ "${KEEP_WINE_E2E:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {  # check <what> <condition...>
  local what=$1; shift
  if "$@"; then echo "PASS  $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
alive() { kill -0 "$1" 2>/dev/null; }
ended_within() {  # ended_within <pid> <seconds>
  for _ in $(seq $(($2 * 10))); do alive "$1" || return 0; sleep 0.1; done
  return 1
}
window_named() {  # window_named <exact title> <seconds>: prints its id
  for _ in $(seq $(($2 * 10))); do
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }
key() { xdotool key --delay 80 "$@"; }
reg_value() {  # reg_value <name>: the stored DWORD as 0x...
  wine reg query 'HKCU\Software\Brackwyn\Orvandel\Settings' /v "$1" 2>/dev/null |
    awk -v n="$1" '$1 == n { print $3 }' | tr -d '\r'
}
# The pixels of a PPM picture for the checks below: w, h, and pixels (RGB bytes).
PPM_READER=$(cat <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
# P6, width, height, maxval (comment lines between them), then the pixels.
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace(): at += 1
    if data[at:at + 1] == b'#':
        at = data.index(b'\n', at) + 1
        continue
    end = at
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[at:end]); at = end
w, h, pixels = int(fields[1]), int(fields[2]), data[at + 1:]
PY
)
# ppm_check <png>: runs the check's Python, read from standard input, on the picture's pixels.
ppm_check() {
  convert "$1" -depth 8 "$work/check.ppm" && python3 -c "$PPM_READER
$(cat)" "$work/check.ppm"
}
# scene_ok <png>: stars (small white dots) all over the black sky, and craft (larger areas of
# other colours), as a person would see the starfield scene.
scene_ok() {
  ppm_check "$1" <<'PY'
white = craft = black = 0
quadrants = [0, 0, 0, 0]
for i in range(0, len(pixels) - 2, 3):
    r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
    if r > 200 and g > 200 and b > 200:
        white += 1
        y, x = divmod(i // 3, w)
        quadrants[(y >= h // 2) * 2 + (x >= w // 2)] += 1
    elif r + g + b < 30:
        black += 1
    else:
        craft += 1
print(f"scene: {white} star pixels {quadrants}, {craft} craft pixels, {black} black")
sys.exit(0 if min(quadrants) > 20 and craft > 3000 and black > w * h // 2 else 1)
PY
}
# box_drawn <png>: mostly the 3D face colour, with dark text on it (the message) and the icon.
box_drawn() {
  ppm_check "$1" <<'PY'
face = dark = 0
for i in range(0, w * h * 3, 3):
    r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
    if r == g == b == 0xC0: face += 1
    elif r + g + b < 150: dark += 1
print(f"message box window: {face} face pixels, {dark} dark of {w * h}")
sys.exit(0 if face > w * h // 2 and dark > 50 else 1)
PY
}

echo "wine-e2e: prefix $WINEPREFIX on $DISPLAY"
tools/wine-prefix.sh "$WINEPREFIX"

# /s: the scene from the registry; small moves keep it, a key ends it.
K='HKCU\Software\Brackwyn\Orvandel\Settings'
for v in "UfoCount 12" "Stars 800" "Background 1" "Movement 0" "Type1 1" "Type2 1" "Type3 1" \
         "Type4 1"; do
  set -- $v
  wine reg add "$K" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1
done
xdotool mousemove 500 400
wine "$scr" /s >"$work/s.log" 2>&1 &
saver=$!
for _ in $(seq 300); do
  xdotool search --onlyvisible --class orvandel.scr 2>/dev/null |
    while read -r id; do xdotool getwindowgeometry "$id"; done | grep -q "1024x768" && break
  sleep 0.1
done
sleep 2
shot saver-stars
check "/s shows craft over stars" scene_ok "$out/saver-stars.png"
xdotool mousemove_relative 2 1
sleep 1.5
check "/s stays after a move of 2 px" alive "$saver"
key x
check "/s ends on a key" ended_within "$saver" 15
wine "$scr" /s >"$work/s2.log" 2>&1 &
saver=$!
sleep 4
check "/s runs again" alive "$saver"
xdotool mousemove_relative 10 0
check "/s ends on a move of 10 px" ended_within "$saver" 15

# /c: the dialog stores into the registry.
wine "$scr" /c >"$work/c.log" 2>&1 &
saver=$!
dialog=$(window_named "Orvandel Settings" 60)
check "/c shows the settings dialog" test -n "$dialog"
sleep 0.5
shot settings-dialog
width96=$(xdotool getwindowgeometry "$dialog" | awk '/Geometry/ { split($2, s, "x"); print s[1] }')
xdotool windowactivate --sync "$dialog" 2>/dev/null
key Tab Tab Tab
xdotool type --delay 80 17
key Return
check "/c ends on OK" ended_within "$saver" 15
check "/c stored the count (0x11)" test "$(reg_value UfoCount)" = 0x11
check "/c stored the craft types" test "$(reg_value Type1)$(reg_value Type4)" = 0x10x1

# /c: a bad count shows the validation message and keeps the dialog; Cancel stores nothing.
wine "$scr" /c >"$work/c2.log" 2>&1 &
saver=$!
dialog=$(window_named "Orvandel Settings" 60)
xdotool windowactivate --sync "$dialog" 2>/dev/null
key Tab Tab Tab
xdotool type --delay 80 12ab
key Return
box=$(window_named "Orvandel" 30)
check "/c shows a message box for a bad count" test -n "$box"
sleep 0.5
shot message-box
# Wine on Xvfb leaves a box over its owner black on the screen (its own notepad's about box
# too), though the box's window holds what was drawn: that is read and checked.
xwd -id "$box" -silent | convert xwd:- "$out/message-box-window.png"
check "/c's message box holds its text on the face colour" box_drawn "$out/message-box-window.png"
key Return
sleep 1
check "/c keeps the dialog after the message" test -n "$(window_named "Orvandel Settings" 10)"
key Escape
check "/c ends on Cancel" ended_within "$saver" 15
check "/c Cancel stored nothing (still 0x11)" test "$(reg_value UfoCount)" = 0x11

# /p: a child covering the host's client area, ending with the host.
wine "$host" "$scr" preview >"$out/preview.txt" 2>&1
status=$?
cat "$out/preview.txt"
check "/p child covers the host and ends with it" test "$status" = 0

# /c:<HWND>: the dialog is owned by the host's window, which is disabled until it ends.
wine "$host" "$scr" settings >"$out/owned.txt" 2>&1 &
owner=$!
dialog=$(window_named "Orvandel Settings" 60)
sleep 0.5
shot owned-settings
xdotool windowactivate --sync "$dialog" 2>/dev/null
key Escape
ended_within "$owner" 30
wait "$owner"
status=$?
cat "$out/owned.txt"
check "/c:<HWND> dialog owned by the host, host disabled until it ends" test "$status" = 0

# At 192 dpi the dialog is drawn at twice the size, never stretched by the system.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
wineserver -k
wineserver -w
wine "$scr" /c >"$work/dpi.log" 2>&1 &
saver=$!
dialog=$(window_named "Orvandel Settings" 60)
sleep 0.5
shot settings-192dpi
width192=$(xdotool getwindowgeometry "$dialog" | awk '/Geometry/ { split($2, s, "x"); print s[1] }')
echo "settings dialog: ${width96:-?} px wide at 96 dpi, ${width192:-?} px at 192 dpi"
check "/c at 192 dpi is twice as wide" test "${width192:-0}" = "$((2 * ${width96:-0}))"
xdotool windowactivate --sync "$dialog" 2>/dev/null
key Escape
check "/c at 192 dpi ends on Cancel" ended_within "$saver" 15

# The installer, run silently: the saver in the system folder, the uninstaller registered, and a
# silent uninstall taking both away again. Built here when the package is missing.
installer=$(ls "$build"/orvandel-*-win64.exe 2>/dev/null | head -1)
if [ -z "$installer" ]; then
  cmake --build "$build" --target package >"$work/package.log" 2>&1
  installer=$(ls "$build"/orvandel-*-win64.exe 2>/dev/null | head -1)
fi
check "the installer is built" test -n "$installer"
if [ -n "$installer" ]; then
  system=$WINEPREFIX/drive_c/windows/system32
  uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvandel'
  wine "$(realpath "$installer")" /S >"$work/install.log" 2>&1
  wineserver -w
  # The package holds the program stripped of its symbols, as CPack staged it.
  packaged=$(ls "$build"/_CPack_Packages/win64/NSIS/orvandel-*/orvandel.scr 2>/dev/null | head -1)
  check "/S installs orvandel.scr into the system folder" cmp -s "${packaged:-$scr}" "$system/orvandel.scr"
  check "the uninstaller is registered" sh -c "wine reg query '$uninstall_key' /v UninstallString 2>/dev/null | grep -q Uninstall.exe"
  wine 'C:\Program Files\Orvandel\Uninstall.exe' /S >"$work/uninstall.log" 2>&1
  wineserver -w
  check "/S uninstalls the saver" test ! -e "$system/orvandel.scr"
  check "the uninstaller's entry is gone" sh -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
fi

echo "wine-e2e: $failures failed; screenshots in $out"
[ "$failures" = 0 ]
