#!/usr/bin/env bash
# Measures the full-screen saver (/s) on a private headless sway (pixman rendering): its CPU and
# sway's (% of one core, utime+stime over a steady window after a warm-up), frames presented per
# second (counted into the file that ORVANDEL_FRAME_COUNT_FILE names), steady and peak resident
# memory (VmRSS, VmHWM), and how many wl_shm buffers the surface needed (memfd mappings), at
# 1920x1080 and 3840x2160, with COUNT craft of all four types over the starfield. The largest
# mappings of the first round at each size go to OUT/wayland-rss-WxH.txt. It builds nothing.
#
#   bench/wayland_load.sh [-b BUILD_DIR] [-o OUT] [-r ROUNDS] [-t WINDOW] [-w WARMUP] [-n COUNT]
#
# sway refuses to run as root: as root it runs as nobody (setpriv), with a private runtime folder.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build/release}
OUT=${OUT:-/tmp/wayland_load}
ROUNDS=${ROUNDS:-3}
WINDOW=${WINDOW:-20}
WARMUP=${WARMUP:-3}
COUNT=${COUNT:-40}
SIZES=${SIZES:-"1920x1080 3840x2160"}
while getopts "b:o:r:t:w:n:h" option; do
  case $option in
    b) BUILD_DIR=$OPTARG ;;
    o) OUT=$OPTARG ;;
    r) ROUNDS=$OPTARG ;;
    t) WINDOW=$OPTARG ;;
    w) WARMUP=$OPTARG ;;
    n) COUNT=$OPTARG ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  esac
done
SAVER=$BUILD_DIR/orvandel
[ -x "$SAVER" ] || { echo "wayland_load: $SAVER is missing (build first)" >&2; exit 1; }
command -v sway >/dev/null || { echo "wayland_load: sway is missing" >&2; exit 1; }
as_compositor=()
if [ "$(id -u)" = 0 ]; then as_compositor=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

mkdir -p "$OUT"
work=$(mktemp -d)
chmod 755 "$work"
HZ=$(getconf CLK_TCK)
sway_pid=
saver_pid=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null || true
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# now, jiffies, frames, status_kb
. "$here/bench/process-figures.sh"

start_sway() {  # WxH
  rm -rf "$work/run" "$work/home" && mkdir -m 700 "$work/run" "$work/home"
  [ ${#as_compositor[@]} -eq 0 ] || chown 65534:65534 "$work/run" "$work/home"
  printf 'output HEADLESS-1 resolution %s position 0 0 bg #000000 solid_color\n' "$1" >"$work/sway.cfg"
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
    "${as_compositor[@]}" sway -c "$work/sway.cfg" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  local i
  for i in $(seq 100); do
    [ -S "$work/run/wayland-1" ] && return 0
    sleep 0.05
  done
  echo "wayland_load: sway did not start" >&2; cat "$work/sway.log" >&2; exit 1
}

stop_sway() {
  kill "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
  sway_pid=
}

printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_CURRENT_USER\Software\Brackwyn\Orvandel\Settings]' \
  "\"UfoCount\"=dword:$(printf %08x "$COUNT")" '"Type1"=dword:00000001' '"Type2"=dword:00000001' \
  '"Type3"=dword:00000001' '"Type4"=dword:00000001' '"Background"=dword:00000001' \
  '"Stars"=dword:000003e8' '"Movement"=dword:00000000' '' >"$work/settings.reg"

echo "# $(date -u '+%F %T') UTC $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg);" \
  "$COUNT craft, window ${WINDOW}s after ${WARMUP}s; $(git -C "$here" rev-parse --short HEAD 2>/dev/null)"
for size in $SIZES; do
  start_sway "$size"
  for r in $(seq "$ROUNDS"); do
    rm -f "$work/frames"
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=wayland-1 \
      ORVANDEL_REGISTRY="$work/settings.reg" ORVANDEL_FRAME_COUNT_FILE="$work/frames" \
      "$SAVER" /s >/dev/null 2>"$work/saver.err" &
    saver_pid=$!
    sleep "$WARMUP"
    t0=$(now); s0=$(jiffies "$saver_pid"); c0=$(jiffies "$sway_pid"); f0=$(frames "$work/frames")
    sleep "$WINDOW"
    t1=$(now); s1=$(jiffies "$saver_pid"); c1=$(jiffies "$sway_pid"); f1=$(frames "$work/frames")
    rss=$(status_kb "$saver_pid" VmRSS); hwm=$(status_kb "$saver_pid" VmHWM)
    buffers=$(grep -c 'memfd:orvandel-pixels' "/proc/$saver_pid/maps" || true)
    if ((r == 1)); then
      awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anon]" }
           /^Size:/ { size[name] += $2 } /^Rss:/ { rss[name] += $2 }
           END { for (n in rss) printf "%8d %8d %s\n", rss[n], size[n], n }' \
        "/proc/$saver_pid/smaps" | sort -rn | head -12 >"$OUT/wayland-rss-$size.txt"
    fi
    kill "$saver_pid"; wait "$saver_pid" 2>/dev/null || true; saver_pid=
    awk -v t0="$t0" -v t1="$t1" -v s="$((s1 - s0))" -v c="$((c1 - c0))" -v f="$((f1 - f0))" \
      -v hz="$HZ" -v rss="$rss" -v hwm="$hwm" -v b="$buffers" -v size="$size" 'BEGIN {
        d = t1 - t0
        printf "saver size=%s saver_cpu=%.1f sway_cpu=%.1f fps=%.1f rss_mb=%.1f hwm_mb=%.1f shm_buffers=%d\n",
          size, 100 * s / hz / d, 100 * c / hz / d, f / d, rss / 1000, hwm / 1000, b }'
  done
  stop_sway
done
echo "# largest mappings (Rss kB, Size kB, name) in $OUT/wayland-rss-*.txt"
