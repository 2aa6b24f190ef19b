#!/usr/bin/env bash
# Builds everything and runs every test: the GCC build, a clang build with warnings as errors
# (build only), a short run of the picture loaders' fuzzer, then the unit tests (headless) and the
# end-to-end tests (under Xvfb), and last the Windows build with its unit tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/lint.sh
tools/build.sh
# clang builds the whole tree too, warnings as errors, in a folder of its own; the tests run once,
# from the GCC build.
start=$SECONDS
CC=clang CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror \
  >/dev/null
cmake --build build/clang -j"$(nproc)" >build/clang-build.log 2>&1 || {
  echo "clang: build failed (see build/clang-build.log)"; grep -E 'error|warning' build/clang-build.log | head -40; exit 1
}
echo "clang: built with -Werror in $((SECONDS - start)) s"
log=build/fuzz-short.log
if tools/fuzz/run.sh 20000 1 >"$log" 2>&1; then
  echo "fuzz: $(grep -m1 '^Done' "$log")"
else
  echo "fuzz: failed (see $log)"; tail -40 "$log"; exit 1
fi
ctest --preset release -j"$(nproc)" --timeout 300
tools/test-windows.sh
