#!/bin/sh
# The game's empty screen beside a bare SDL2 + GLES window (clear, one textured quad, swap), in
# one run, on a virtual X display (Mesa's software renderer) unless a display is given:
#   tools/frame_cost/compare.sh [BUILD_DIR] [RUNS]     (default build/release, 3 runs)
set -e
cd "$(dirname "$0")/../.."
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
build=${1:-build/release}
runs=${2:-3}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$build/tools/frame_cost/mv_frame_cost" --runs "$runs" -- "$build/tools/startup_time/mv_bare_window"
# A still screen (nothing moves), then the menu with its living background.
"$build/tools/frame_cost/mv_frame_cost" --runs "$runs" -- "$build/src/app/mirre_vantle" --empty-screen
"$build/tools/frame_cost/mv_frame_cost" --runs "$runs" -- "$build/src/app/mirre_vantle"
