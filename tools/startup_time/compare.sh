#!/bin/sh
# Exec to the first frame: the game's start-up screen beside a bare SDL2 + GLES window.
#   tools/startup_time/compare.sh [BUILD_DIR] [RUNS]     (default build/release, 10 runs)
# Without a display it draws through SDL's off-screen driver.
set -e
cd "$(dirname "$0")/../.."
build=${1:-build/release}
runs=${2:-10}
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$SDL_VIDEODRIVER" ]; then
    export SDL_VIDEODRIVER=offscreen
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$build/tools/startup_time/mv_startup_time" --runs "$runs" -- "$build/tools/startup_time/mv_bare_window"
"$build/tools/startup_time/mv_startup_time" --runs "$runs" -- "$build/src/app/mirre_vantle"
