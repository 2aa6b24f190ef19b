#!/usr/bin/env bash
# Builds everything and runs every test (unit tests headless, end-to-end tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/lint.sh
tools/build.sh
ctest --preset release -j"$(nproc)" --timeout 300
