#!/bin/sh
# Runs a test program that opens windows on a display of its own: a private Xvfb when xvfb-run
# is installed (a random first server number keeps parallel tests apart), else SDL's offscreen
# driver, which needs no display at all.
if command -v xvfb-run >/dev/null 2>&1; then
  first=$((200 + $(od -An -N2 -tu2 /dev/urandom) % 3000))
  exec xvfb-run -a -n "$first" -s "-screen 0 1280x720x24 -nolisten tcp" "$@"
fi
SDL_VIDEODRIVER=offscreen exec "$@"
