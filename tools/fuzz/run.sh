#!/bin/sh
# Builds the CMyBitmap256 fuzz harness with clang (its own build folder, the main build
# untouched) and runs it: run.sh [total runs] [parallel jobs].
# The committed seed corpus stays as it is; new inputs go to a working corpus in the build folder.
set -eu
runs=${1:-100000}
jobs=${2:-1}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${ORVANDEL_FUZZ_BUILD:-$root/build/fuzz}
# The loaders refuse pictures of more than 16 M pixels, so no input may need more than the 64 MB
# of a 32-bit colour bitmap of that size in one allocation; anything beyond is a finding.
limits="-rss_limit_mb=1024 -malloc_limit_mb=128"

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DORVANDEL_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target mybitmap256_fuzzer

mkdir -p "$build/corpus" "$build/artifacts"
per_job=$(( (runs + jobs - 1) / jobs ))
cd "$build"
export ORVANDEL_BACKEND=headless
# A small quarantine keeps each process's memory flat over millions of runs; the default one
# holds back 256 MB of freed pictures per process.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"
if [ "$jobs" -le 1 ]; then
  exec ./mybitmap256_fuzzer -runs="$runs" -max_len=8192 $limits \
    -artifact_prefix="$build/artifacts/" "$build/corpus" "$here/corpus"
fi
# Several processes, each with its share of the runs, sharing the working corpus. Each job
# writes fuzz-<n>.log; the total of executions is summed from their final lines.
rm -f fuzz-*.log
status=0
./mybitmap256_fuzzer -runs="$per_job" -jobs="$jobs" -workers="$jobs" -max_len=8192 \
  $limits -artifact_prefix="$build/artifacts/" \
  "$build/corpus" "$here/corpus" || status=$?
total=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' fuzz-*.log | awk '{ n += $1 } END { print n + 0 }')
echo "executions: $total in $jobs jobs; artifacts: $(ls "$build/artifacts" | wc -l)"
exit "$status"
