#!/usr/bin/env bash
# Builds the game and plays it in a window, from the launch scene (privacy panel on the first run,
# splash, main menu). Without a display ($DISPLAY and $WAYLAND_DISPLAY both empty, or one the
# window cannot open on) it says so and plays the same road through the headless driver instead:
# the launch scene, the menu's PLAY button, then the gameplay scene until one in-game day of time
# has passed, printing its summary.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# A player's build of its own: the game without the tests and without the developer tools (the
# tutorial's skip key, the editor's coin and house commands), next to the test build in build/.
# It is optimised across the libraries as one program (link-time optimisation, a few per cent of
# a frame); the test build leaves that out, as it would make each of its many links slow.
BW_BUILD=${BW_BUILD:-$here/../build-play}
BW_CONFIGURE_OPTIONS="-DBRINDLEWICK_DEV_TOOLS=OFF -DBRINDLEWICK_TESTS=OFF -DBRINDLEWICK_BENCH=OFF"
BW_CONFIGURE_OPTIONS+=" -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON"
source "$here/setup.sh"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$BW_BUILD" -j "$(nproc)" --target brindlewick
  status=0
  "$BW_BUILD/app/brindlewick" "$@" || status=$?
  # 3: no window could open on this display; anything else is the game's own ending.
  [ "$status" -ne 3 ] && exit "$status"
  echo "The window could not open on this display: playing the road headless instead." >&2
else
  echo "No display found (\$DISPLAY and \$WAYLAND_DISPLAY are empty): the window cannot open." >&2
  echo "Playing from the launch scene into one in-game day headless instead." >&2
fi
cmake --build "$BW_BUILD" -j "$(nproc)" --target brindlewick-headless
exec "$BW_BUILD/app/brindlewick-headless" --scene Launch \
  --script "$here/launch-road.txt" --day "$@"
