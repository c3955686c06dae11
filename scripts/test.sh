#!/usr/bin/env bash
# Builds everything (game, tests, benchmarks) and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
jobs=$(nproc)
cmake --build "$BW_BUILD" -j "$jobs"
cd "$BW_BUILD"
ctest --output-on-failure -j "$jobs" --timeout 600
