#!/usr/bin/env bash
# Builds the game and plays it in a window on the gameplay scene. Without a display ($DISPLAY and
# $WAYLAND_DISPLAY both empty, or one the window cannot open on) it says so and runs one in-game
# day of the gameplay scene through the headless driver instead, printing its summary.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$BW_BUILD" -j "$(nproc)" --target brindlewick
  status=0
  "$BW_BUILD/app/brindlewick" --scene RealGame "$@" || status=$?
  # 3: no window could open on this display; anything else is the game's own ending.
  [ "$status" -ne 3 ] && exit "$status"
  echo "The window could not open on this display: running one in-game day headless instead." >&2
else
  echo "No display found (\$DISPLAY and \$WAYLAND_DISPLAY are empty): the window cannot open." >&2
  echo "Running one in-game day of the gameplay scene headless instead." >&2
fi
cmake --build "$BW_BUILD" -j "$(nproc)" --target brindlewick-headless
exec "$BW_BUILD/app/brindlewick-headless" --scene RealGame --day "$@"
