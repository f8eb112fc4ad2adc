#!/bin/sh
# Every cost figure of the game beside a bare SDL2 + GLES window measured in the same run, as one
# table, on a virtual X display (Mesa's software renderer) unless a display is given:
#   tools/game_cost/measure.sh [BUILD_DIR] [ROUNDS]   (default build/release, 50 rematch rounds)
# Build first: cmake --preset release && cmake --build --preset release
# CPU is per frame; "main" is the main thread (the game's work and the GL driver's front end),
# "the game's share" the step and the building of the draw lists alone, "renderer" the software
# renderer's own threads, which a GPU would take over (not a target). Peak RSS is the larger of
# the full-board duel's and the rematches'; with the software renderer it holds the textures too.
# Growth over the rematches is the median of the last ten rounds against that of the ten after
# the first tenth of them, which warm the caches.
set -e
cd "$(dirname "$0")/../.."
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
build=${1:-build/release}
rounds=${2:-50}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A shared machine: the software renderer's threads are capped, for the game and the floor alike.
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
tool="$build/tools/game_cost/mv_game_cost"
bare="$build/tools/startup_time/mv_bare_window"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "load before: $(uptime)"
"$tool" floor -- "$bare" | tee -a "$log"
"$tool" duel --shot "${MV_SHOT_DIR:-/tmp}/game_cost_duel.png" | tee -a "$log"
"$tool" menu --shot "${MV_SHOT_DIR:-/tmp}/game_cost_menu.png" | tee -a "$log"
"$tool" rematch --count "$rounds" | tee -a "$log"
tools/startup_time/compare.sh "$build" 10 | tee -a "$log"
echo "load after: $(uptime)"

# `value MODE KEY`: KEY's value on the line of MODE.
value() { awk -v mode="$1" -v key="$2" '$1 == mode { for (i = 2; i <= NF; ++i) {
    split($i, kv, "="); if (kv[1] == key) print kv[2] } }' "$log" | tail -n 1; }
# `first_frame PROGRAM`: the median first frame of PROGRAM's line of the start-up comparison.
first_frame() { grep "/$1:" "$log" | sed -n 's/.*, \([0-9.]*\) ms (median).*/\1/p' | tail -n 1; }
# `row FIGURE GAME FLOOR TARGET`: within when GAME <= TARGET.
row() { awk -v f="$1" -v g="$2" -v b="$3" -v t="$4" 'BEGIN {
    verdict = (g == "" ? "not measured" : (g + 0 <= t + 0 ? "within" : "OVER"));
    printf "%-44s %12s %12s %10s  %s\n", f, g, b, t, verdict }'; }

echo
printf "%-44s %12s %12s %10s\n" "figure (1920 x 1080)" "game" "bare floor" "target"
row "duel frame, CPU of the main thread (ms)" "$(value duel main_ms)" "$(value floor main_ms)" 2
row "  95th percentile (ms)" "$(value duel main_p95_ms)" "" 2
row "  the game's share, no GL driver (ms)" "$(value duel game_ms)" "" 2
row "duel frame, draw calls" "$(value duel draw_calls)" "$(value floor draw_calls)" 40
row "menu idle frame, CPU of the main thread (ms)" "$(value menu main_ms)" "$(value floor main_ms)" 0.2
row "  the game's share, no GL driver (ms)" "$(value menu game_ms)" "" 0.2
peak=$(printf '%s\n%s\n' "$(value duel peak_rss_mib)" "$(value rematches peak_rss_mib)" | sort -n | tail -n 1)
row "peak RSS during a duel (MiB)" "$peak" "$(value floor peak_rss_mib)" 200
printf "  %-42s %12s\n" "resident once settled (MiB)" "$(value duel rss_mib)"
printf "  %-42s %12s\n" "  pictures' GPU copies (MiB)" "$(value duel gpu_pictures_mib)"
printf "  %-42s %12s\n" "  pixels kept for readers (MiB)" "$(value duel kept_pixels_mib)"
row "RSS growth over $rounds rematches (MiB, flat)" "$(value rematches growth_mib)" "" 1
printf "  %-42s %12s\n" "after the warm-up, median of ten (MiB)" "$(value rematches after_warm_up_rss_mib)"
printf "  %-42s %12s\n" "the last ten rounds, median (MiB)" "$(value rematches last_ten_rss_mib)"
row "exec to first drawn frame, median (ms)" "$(first_frame mirre_vantle)" "$(first_frame mv_bare_window)" 300
echo
printf "%-44s %12s %12s\n" "software renderer threads, CPU per frame" "" ""
printf "%-44s %12s %12s\n" "  duel (ms)" "$(value duel renderer_ms)" "$(value floor renderer_ms)"
printf "%-44s %12s %12s\n" "  menu (ms)" "$(value menu renderer_ms)" "$(value floor renderer_ms)"
printf "%-44s %12s %12s\n" "frames per second, duel / menu" \
    "$(value duel frames_per_s) / $(value menu frames_per_s)" ""
