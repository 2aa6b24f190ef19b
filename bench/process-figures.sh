# Sourced by the load benchmarks: figures of a running process and of the machine, from /proc.
now() { date +%s.%N; }
# utime+stime of a process in clock ticks.
jiffies() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# frames presented so far by the process that counts into the file (0 before the first).
frames() { od -An -t u8 -N 8 "$1" 2>/dev/null | tr -d ' ' | grep . || echo 0; }
# busy and total ticks of one core.
core_ticks() { awk -v c="cpu$1" '$1 == c { print $2+$3+$4+$7+$8, $2+$3+$4+$5+$6+$7+$8 }' /proc/stat; }
# a line of /proc/PID/status in kB (VmRSS, VmHWM).
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
load() { cut -d' ' -f1 /proc/loadavg; }
