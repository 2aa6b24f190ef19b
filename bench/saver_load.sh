#!/usr/bin/env bash
# Measures the running saver under Xvfb: CPU of the saver and of the X server (% of one core,
# utime+stime from /proc/PID/stat over a steady window after a warm-up), presented frames per
# second (the flushes that sent pictures, which the X11 backend counts into the file that
# ORVANDEL_FRAME_COUNT_FILE names), steady and peak resident memory (VmRSS, VmHWM), beside the
# one-copy floor program (replay_floor) run alone and together with it under the same X server,
# in alternating rounds. It builds nothing: it runs what the build directory holds (orvandel,
# bench/replay_floor).
#
#   bench/saver_load.sh [options] [command...]
#
# Commands (default: all):
#   headline   saver alone, floor alone, both together, ROUNDS rounds, at SIZE with COUNT craft
#              of all four types and STARS stars on the starfield; medians, min and max
#   sweep      saver and floor alone against craft count (SWEEP_COUNTS), alternating rounds
#   rss        steady and peak RSS at 1920x1080 and 3840x2160 (COUNT craft), with the largest
#              mappings of /proc/PID/smaps and smaps_rollup, into OUT/rss-WxH.txt
#   shot       a screenshot at 1000 craft into OUT/shot-1000.png
#   exit       how long the full-screen saver (/s, 1000 craft, from a private settings file) takes
#              to end after a key press (xdotool key), EXIT_TRIES tries, median
#   all        all of the above
#
# Options (or the environment variables named):
#   -b DIR     build directory (BUILD_DIR, default build/release)
#   -o DIR     where reports and screenshots go (OUT, default /tmp/saver_load)
#   -r N       rounds (ROUNDS, default 3);  -t S  steady window in s (WINDOW, 20)
#   -w S       warm-up in s (WARMUP, 3);    -s WxH  screen size (SIZE, 1920x1080)
#   -n N       craft for headline and rss (COUNT, 40); STARS (1000); SWEEP_COUNTS ("1 5 40 200
#              1000"); EXIT_TRIES (5)
#   Cores (taskset): SAVER_CPU, FLOOR_CPU, XVFB_CPU, HELPER_CPU (xdotool and the screenshot);
#   by default the four least busy cores over one second at the start. The saver runs on screen
#   0 and the floor on screen 1 of one Xvfb (on a free display number), each full screen, so that
#   neither covers the other.
#
# Each run prints one line of key=value figures: memory in MB of 1000 kB (rss_mb is VmRSS,
# smaps_rss_mb the exact sum of smaps_rollup, which VmRSS may trail, hwm_mb is VmHWM), the load
# average at the start and end of the window, and how busy the pinned cores were in it
# (cores_busy%=Xvfb/saver/floor, all processes, from /proc/stat), so that a core shared with
# someone else's build shows.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$here/build/release}
OUT=${OUT:-/tmp/saver_load}
ROUNDS=${ROUNDS:-3}
WINDOW=${WINDOW:-20}
WARMUP=${WARMUP:-3}
SIZE=${SIZE:-1920x1080}
COUNT=${COUNT:-40}
STARS=${STARS:-1000}
SWEEP_COUNTS=${SWEEP_COUNTS:-"1 5 40 200 1000"}
EXIT_TRIES=${EXIT_TRIES:-5}
DISPLAY_NUM=
# The four least busy cores over one second, most idle first (the defaults of the cores below).
idle_cores() {
  local a b
  a=$(grep -E '^cpu[0-9]' /proc/stat)
  sleep 1
  b=$(grep -E '^cpu[0-9]' /proc/stat)
  paste <(echo "$a") <(echo "$b") | awk '{ n = NF / 2; busy = 0; all = 0
      for (i = 2; i <= n; i++) { d = $(i + n) - $i; all += d; if (i != 5 && i != 6) busy += d }
      print (all > 0 ? busy / all : 0), substr($1, 4) }' | sort -n -s | head -4 | awk '{ print $2 }'
}
if [ -z "${XVFB_CPU:-}" ] || [ -z "${SAVER_CPU:-}" ] || [ -z "${FLOOR_CPU:-}" ] ||
  [ -z "${HELPER_CPU:-}" ]; then
  mapfile -t idle < <(idle_cores)
fi
SAVER_CPU=${SAVER_CPU:-${idle[0]}}
FLOOR_CPU=${FLOOR_CPU:-${idle[1]}}
XVFB_CPU=${XVFB_CPU:-${idle[2]}}
HELPER_CPU=${HELPER_CPU:-${idle[3]}}

while getopts "b:o:r:t:w:s:n:h" option; do
  case $option in
    b) BUILD_DIR=$OPTARG ;;
    o) OUT=$OPTARG ;;
    r) ROUNDS=$OPTARG ;;
    t) WINDOW=$OPTARG ;;
    w) WARMUP=$OPTARG ;;
    s) SIZE=$OPTARG ;;
    n) COUNT=$OPTARG ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  esac
done
shift $((OPTIND - 1))
commands=("$@")
((${#commands[@]})) || commands=(all)

SAVER=$BUILD_DIR/orvandel
FLOOR=$BUILD_DIR/bench/replay_floor
for program in "$SAVER" "$FLOOR"; do
  [ -x "$program" ] || { echo "saver_load: $program is missing (build first)" >&2; exit 1; }
done
for tool in Xvfb taskset xdotool xwd convert; do
  command -v $tool >/dev/null || { echo "saver_load: $tool is missing" >&2; exit 1; }
done
mkdir -p "$OUT"
work=$(mktemp -d)
HZ=$(getconf CLK_TCK)
xvfb_pid=
started=()

cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# now, jiffies, frames, core_ticks, status_kb, load
. "$here/bench/process-figures.sh"

start_xvfb() {  # WxH: two screens of that size
  stop_xvfb
  rm -f "$work/display"
  taskset -c "$XVFB_CPU" Xvfb -displayfd 3 -screen 0 "${1}x24" -screen 1 "${1}x24" \
    -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local i
  for i in $(seq 200); do
    DISPLAY_NUM=$(tr -dc 0-9 <"$work/display" 2>/dev/null || true)
    [ -n "$DISPLAY_NUM" ] && DISPLAY=":$DISPLAY_NUM" xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "saver_load: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1
}

stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

# Starts the saver in hack mode on the root window of screen 0 with COUNT craft; prints its pid.
start_saver() {
  mkdir -p "$work/home"
  HOME=$work/home ORVANDEL_REGISTRY=$work/home/none.reg DISPLAY=":$DISPLAY_NUM.0" \
    ORVANDEL_FRAME_COUNT_FILE=$work/frames.saver taskset -c "$SAVER_CPU" "$SAVER" --root --count "$1" --craft 1234 --stars "$STARS" \
    --starfield >/dev/null 2>"$work/saver.err" &
  echo $!
}

start_floor() {  # craft seconds; on screen 1
  DISPLAY=":$DISPLAY_NUM.1" ORVANDEL_FRAME_COUNT_FILE=$work/frames.floor \
    taskset -c "$FLOOR_CPU" "$FLOOR" "$1" "$2" >/dev/null 2>&1 &
  echo $!
}

stop() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# measure LABEL SAVER_PID FLOOR_PID: one steady window; either pid may be empty. Prints a line.
measure() {
  local label=$1 saver=$2 floor=$3
  sleep "$WARMUP"
  local load0 s0=0 f0=0 x0 t0 t1 n0=0 m0=0
  load0=$(load)
  [ -n "$saver" ] && s0=$(jiffies "$saver") && n0=$(frames "$work/frames.saver")
  [ -n "$floor" ] && f0=$(jiffies "$floor") && m0=$(frames "$work/frames.floor")
  x0=$(jiffies "$xvfb_pid")
  local cores=("$XVFB_CPU" "$SAVER_CPU" "$FLOOR_CPU") busy0=() busy1=() c
  for c in "${cores[@]}"; do busy0+=("$(core_ticks "$c")"); done
  t0=$(now)
  sleep "$WINDOW"
  t1=$(now)
  local s1=0 f1=0 x1 n1=0 m1=0
  [ -n "$saver" ] && s1=$(jiffies "$saver") && n1=$(frames "$work/frames.saver")
  [ -n "$floor" ] && f1=$(jiffies "$floor") && m1=$(frames "$work/frames.floor")
  x1=$(jiffies "$xvfb_pid")
  for c in "${cores[@]}"; do busy1+=("$(core_ticks "$c")"); done
  local pid
  for pid in $saver $floor; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$label: ended before the window did: $(head -c 300 "$work/saver.err")"
      return 0
    fi
  done
  local rss=0 hwm=0 exact=0
  if [ -n "$saver" ]; then
    rss=$(status_kb "$saver" VmRSS)
    hwm=$(status_kb "$saver" VmHWM)
    exact=$(awk '$1 == "Rss:" { print $2 }' "/proc/$saver/smaps_rollup")
  fi
  local busy=""
  for i in 0 1 2; do
    busy+=$(awk -v a="${busy0[$i]}" -v b="${busy1[$i]}" \
      'BEGIN { split(a, p, " "); split(b, q, " "); d = q[2] - p[2];
               printf "%.0f", (d > 0 ? 100 * (q[1] - p[1]) / d : 0) }')
    ((i < 2)) && busy+="/"
  done
  awk -v label="$label" -v s="$((s1 - s0))" -v f="$((f1 - f0))" -v x="$((x1 - x0))" \
    -v t="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" -v hz="$HZ" \
    -v ns="$((n1 - n0))" -v nf="$((m1 - m0))" -v rss="$rss" -v hwm="$hwm" -v exact="$exact" -v l0="$load0" -v l1="$(load)" \
    -v busy="$busy" -v hs="$saver" -v hf="$floor" 'BEGIN {
      line = label
      if (hs != "") line = line sprintf(" saver_cpu=%.2f saver_fps=%.2f", 100 * s / hz / t, ns / t)
      if (hf != "") line = line sprintf(" floor_cpu=%.2f floor_fps=%.2f", 100 * f / hz / t, nf / t)
      if (hs != "" && hf != "" && f > 0) line = line sprintf(" ratio=%.2f", s / f)
      line = line sprintf(" xvfb_cpu=%.2f", 100 * x / hz / t)
      if (hs != "") line = line sprintf(" rss_mb=%.1f smaps_rss_mb=%.1f hwm_mb=%.1f", rss / 1000, exact / 1000, hwm / 1000)
      print line sprintf(" load=%s..%s cores_busy%%=%s", l0, l1, busy) }'
}

# Runs one configuration: what (saver|floor|both) count.
run() {
  local what=$1 count=$2 saver= floor= seconds=$((WARMUP + WINDOW + 5))
  rm -f "$work/frames.saver" "$work/frames.floor"
  [ "$what" != floor ] && saver=$(start_saver "$count")
  [ "$what" != saver ] && floor=$(start_floor "$count" "$seconds")
  started=($saver $floor)
  measure "$what count=$count size=$current_size" "$saver" "$floor"
  stop $saver $floor
  started=()
}

# Medians, min and max of each numeric field, by the words before the first '='-field.
summarise() {
  awk '{
      key = ""; n = 0
      for (i = 1; i <= NF; i++) if ($i !~ /=/ || $i ~ /^(count|size)=/) key = key " " $i
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^(count|size|load|cores_busy%)=/ || $i !~ /=/) continue
        split($i, kv, "="); if (kv[2] == "-") continue
        if (!(key in seen)) { seen[key] = 1; keys[++nk] = key }
        f = key SUBSEP kv[1]
        if (!(f in nf)) { fields[key] = fields[key] " " kv[1] }
        vals[f, ++nf[f]] = kv[2] + 0
      }
    }
    END {
      for (k = 1; k <= nk; k++) {
        key = keys[k]; line = "median" key; split(fields[key], names, " ")
        for (j = 1; j in names; j++) {
          f = key SUBSEP names[j]; m = nf[f]
          for (a = 1; a <= m; a++) v[a] = vals[f, a]
          for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++) if (v[b] < v[a]) { t = v[a]; v[a] = v[b]; v[b] = t }
          med = m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
          line = line sprintf(" %s=%g [%g..%g]", names[j], med, v[1], v[m])
        }
        print line " (n=" m ")"
      }
    }'
}

headline() {
  current_size=$SIZE
  start_xvfb "$SIZE"
  echo "# headline: $SIZE, $COUNT craft of types 1234, $STARS stars, $ROUNDS rounds"
  local r
  for r in $(seq "$ROUNDS"); do
    # Alternate the order so that a slow drift of the machine does not favour one.
    if ((r % 2)); then order=(saver floor both); else order=(both floor saver); fi
    for what in "${order[@]}"; do run "$what" "$COUNT"; done
  done | tee "$OUT/headline.txt"
  summarise <"$OUT/headline.txt" | tee -a "$OUT/headline.txt"
  stop_xvfb
}

sweep() {
  current_size=$SIZE
  start_xvfb "$SIZE"
  echo "# sweep: $SIZE, types 1234, $STARS stars, counts $SWEEP_COUNTS, $ROUNDS rounds"
  local r counts
  for r in $(seq "$ROUNDS"); do
    counts=$SWEEP_COUNTS
    ((r % 2)) || counts=$(echo "$SWEEP_COUNTS" | tr ' ' '\n' | tac | tr '\n' ' ')
    for count in $counts; do
      run saver "$count"
      run floor "$count"
    done
  done | tee "$OUT/sweep.txt"
  summarise <"$OUT/sweep.txt" | tee -a "$OUT/sweep.txt"
  stop_xvfb
}

# The resident memory of a running saver, by mapping: smaps_rollup, then the largest mappings.
rss_breakdown() {
  local pid=$1
  echo "VmRSS $(status_kb "$pid" VmRSS) kB  VmHWM $(status_kb "$pid" VmHWM) kB"
  grep -E '^(Rss|Pss|Shared|Private|Anonymous)' "/proc/$pid/smaps_rollup"
  echo "# largest mappings (Rss kB, Size kB, name)"
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anon]"; for (i = 7; i <= NF; i++) name = name " " $i }
       /^Size:/ { size[name] += $2 }
       /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) printf "%8d %8d %s\n", rss[n], size[n], n }' "/proc/$pid/smaps" |
    sort -rn | head -20
}

rss() {
  local size saver
  for size in 1920x1080 3840x2160; do
    current_size=$size
    start_xvfb "$size"
    echo "# rss: $size, $COUNT craft, $ROUNDS rounds"
    for r in $(seq "$ROUNDS"); do
      saver=$(start_saver "$COUNT")
      started=($saver)
      measure "saver count=$COUNT size=$size" "$saver" ""
      if ((r == 1)) && kill -0 "$saver" 2>/dev/null; then rss_breakdown "$saver" >"$OUT/rss-$size.txt"; fi
      stop "$saver"
      started=()
    done | tee "$OUT/rss-$size.runs"
    summarise <"$OUT/rss-$size.runs"
    echo "# breakdown in $OUT/rss-$size.txt"
    stop_xvfb
  done
}

shot() {
  current_size=$SIZE
  start_xvfb "$SIZE"
  local saver
  saver=$(start_saver 1000)
  started=($saver)
  sleep "$WARMUP"
  xwd -root -silent -display ":$DISPLAY_NUM.0" | convert xwd:- "$OUT/shot-1000.png"
  stop "$saver"
  started=()
  echo "# screenshot at 1000 craft: $OUT/shot-1000.png"
  stop_xvfb
}

# The time from the key press to the end of the full-screen saver.
exit_latency() {
  current_size=$SIZE
  start_xvfb "$SIZE"
  local reg=$work/exit.reg
  printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Brackwyn\Orvandel\Settings]' \
    '"UfoCount"=dword:000003e8' '"Type1"=dword:00000001' '"Type2"=dword:00000001' \
    '"Type3"=dword:00000001' '"Type4"=dword:00000001' '"Background"=dword:00000001' \
    "\"Stars\"=dword:$(printf %08x "$STARS")" '"Movement"=dword:00000000' '' >"$reg"
  echo "# exit: /s at $SIZE, 1000 craft, $EXIT_TRIES tries (ms from the start of xdotool to the exit)"
  local i pid t0 t1 t2
  for i in $(seq "$EXIT_TRIES"); do
    HOME=$work/home ORVANDEL_REGISTRY=$reg DISPLAY=":$DISPLAY_NUM.0" \
      taskset -c "$SAVER_CPU" "$SAVER" /s >/dev/null 2>&1 &
    pid=$!
    started=($pid)
    sleep "$WARMUP"
    if ! kill -0 "$pid" 2>/dev/null; then echo "exit try=$i the saver ended early"; continue; fi
    t0=$(now)
    DISPLAY=":$DISPLAY_NUM.0" taskset -c "$HELPER_CPU" xdotool key space
    t1=$(now)
    wait "$pid" 2>/dev/null || true
    t2=$(now)
    started=()
    awk -v i="$i" -v a="$t0" -v b="$t1" -v c="$t2" -v l="$(load)" \
      'BEGIN { printf "exit try=%d exit_ms=%.1f xdotool_ms=%.1f load=%s\n", i, 1000 * (c - a), 1000 * (b - a), l }'
  done | tee "$OUT/exit.txt"
  awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^exit_ms=/) { split($i, kv, "="); v[++n] = kv[2] } }
       END { for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (v[b] < v[a]) { t = v[a]; v[a] = v[b]; v[b] = t }
             if (n) printf "median exit_ms=%g [%g..%g] (n=%d)\n", n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2, v[1], v[n], n }' \
    "$OUT/exit.txt" | tee -a "$OUT/exit.txt"
  stop_xvfb
}

echo "# $(date -u '+%F %T UTC') $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg);" \
  "cores: Xvfb $XVFB_CPU, saver $SAVER_CPU, floor $FLOOR_CPU, helper $HELPER_CPU;" \
  "window ${WINDOW}s after ${WARMUP}s; $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?')"
for command in "${commands[@]}"; do
  case $command in
    headline) headline ;;
    sweep) sweep ;;
    rss) rss ;;
    shot) shot ;;
    exit) exit_latency ;;
    all) headline; sweep; rss; shot; exit_latency ;;
    *) echo "saver_load: unknown command $command" >&2; exit 2 ;;
  esac
done
