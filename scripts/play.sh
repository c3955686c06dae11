#!/usr/bin/env bash
# Builds the game and plays it. Until the desktop window exists this runs one in-game day of the
# gameplay scene through the headless driver and prints its summary.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cmake --build "$BW_BUILD" -j "$(nproc)" --target brindlewick-headless
exec "$BW_BUILD/app/brindlewick-headless" --scene RealGame --day "$@"
