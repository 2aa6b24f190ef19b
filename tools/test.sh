#!/usr/bin/env bash
# Builds everything and runs every test: a short run of the picture loaders' fuzzer, then the
# unit tests (headless) and the end-to-end tests (under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/lint.sh
tools/build.sh
log=build/fuzz-short.log
if tools/fuzz/run.sh 20000 1 >"$log" 2>&1; then
  echo "fuzz: $(grep -m1 '^Done' "$log")"
else
  echo "fuzz: failed (see $log)"; tail -40 "$log"; exit 1
fi
ctest --preset release -j"$(nproc)" --timeout 300
