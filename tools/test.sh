#!/usr/bin/env bash
# Builds everything and runs every test: the GCC build, clang's warnings as errors on every file
# (no code generated), a short run of the picture loaders' fuzzer, then the unit tests (headless)
# and the end-to-end tests (under Xvfb), and last the Windows build with its unit tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each phase's time, printed when the next one starts and at the end, also when a phase fails.
gate_start=$SECONDS phase_start=$SECONDS phase_name=
phase() {
  [ -z "$phase_name" ] || echo "time: $phase_name $((SECONDS - phase_start)) s"
  phase_name=${1:-} phase_start=$SECONDS
}
trap 'phase; echo "time: gate $((SECONDS - gate_start)) s"' EXIT
phase install-deps
tools/install-deps.sh
phase lint
tools/lint.sh
phase build
tools/build.sh
phase clang
# clang's warnings as errors on every file the build compiles, without generating code (the
# tests run once, from the GCC build).
tools/clang-check.sh
phase fuzz
log=build/fuzz-short.log
if tools/fuzz/run.sh 20000 1 >"$log" 2>&1; then
  echo "fuzz: $(grep -m1 '^Done' "$log")"
else
  echo "fuzz: failed (see $log)"; tail -40 "$log"; exit 1
fi
phase tests
ctest --preset release -j"$(nproc)" --timeout 300
phase windows
tools/test-windows.sh
