#!/usr/bin/env bash
# clang's warnings, as errors, on every C++ file the build compiles (the program, its tests and
# benchmarks, the artwork generator): configured in build/clang, each file is compiled by clang
# without code generation (-fsyntax-only). clang warns before it generates code, the same at any
# optimisation level, so this finds what a whole clang build would, in about half its time; the
# GCC build links and tests the same sources. Usage: tools/clang-check.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
dir=build/clang
log=build/clang-check.log
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror \
  >/dev/null
# The Wayland protocols' headers are generated at build time: make them, for the files that
# include them.
cmake --build "$dir" -j "$jobs" --target orvandel_wayland_protocols orvandel_test_wayland_protocols \
  orvandel_test_wayland_server_protocols >/dev/null
# compile_commands.json holds one "directory", "command" and "file" line for each file, escaped
# for JSON (\" and \\); each becomes "cd <directory> && <command>" with -o <object> -c replaced.
sed -n -e 's/^  "directory": "\(.*\)",$/cd "\1" \&\& /p' \
  -e 's/^  "command": "\(.*\)",$/\1/p' "$dir/compile_commands.json" |
  sed -e 's/\\"/"/g' -e 's/\\\\/\\/g' | paste -d '' - - |
  grep -E '\.cpp$' | sed -e 's/ -o [^ ]* -c / -fsyntax-only /' >"$dir/syntax-commands.txt"
files=$(wc -l <"$dir/syntax-commands.txt")
if ! xargs -d '\n' -n 1 -P "$jobs" bash -c <"$dir/syntax-commands.txt" >"$log" 2>&1; then
  echo "clang: warnings or errors (see $log)"; grep -E 'error|warning' "$log" | head -40; exit 1
fi
if [ -s "$log" ]; then
  echo "clang: unexpected output (see $log)"; head -40 "$log"; exit 1
fi
echo "clang: $files files without warnings"
