#!/bin/sh
# Exec to the first frame: the game's start-up screen beside a bare SDL2 + GLES window, the two
# alternated run by run so that both meet the same machine load.
#   tools/startup_time/compare.sh [BUILD_DIR] [RUNS] [--fullscreen-floor]
# (default build/release, 10 runs). The game opens full screen at a first start; with
# --fullscreen-floor the bare window does too, which on X11 adds SDL's wait for the window manager
# to both. Without a display it draws through SDL's off-screen driver.
set -e
cd "$(dirname "$0")/../.."
build=${1:-build/release}
runs=${2:-10}
floor="$build/tools/startup_time/mv_bare_window"
if [ "$3" = "--fullscreen-floor" ]; then
    floor="$floor --fullscreen"
fi
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$SDL_VIDEODRIVER" ]; then
    export SDL_VIDEODRIVER=offscreen
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$build/tools/startup_time/mv_startup_time" --runs "$runs" --floor "$floor" -- \
    "$build/src/app/mirre_vantle"
