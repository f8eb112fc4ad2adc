#!/usr/bin/env bash
# The web build in a real browser: builds the browser version, takes the desktop's first frame of
# the same program as the reference, and runs web/browser_test.mjs in headless Chromium (page
# loads, frame drawn with the desktop's pixels, user data kept across a reload, a clean console).
# Ends with the line "N passed, N failed".
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../web/web-common.sh"
cd "$MV_ROOT"

REFERENCE_TIMEOUT_S=60
work="$(mktemp -d "${TMPDIR:-/tmp}/mv-web-test.XXXXXX")"
reference_pid=""
cleanup() {
    if [ -n "$reference_pid" ] && kill -0 "$reference_pid" 2>/dev/null; then
        kill "$reference_pid" 2>/dev/null || true
        wait "$reference_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL $1"
    echo "0 passed, 1 failed"
    exit 1
}

mv_web_ensure_toolchain
mv_web_ensure_node_modules || fail "installing the browser test's npm packages (web/package-lock.json)"
bash scripts/web/build.sh || fail "the web build (scripts/web/build.sh)"

page="$(mv_web_default_page)"
page_dir="build/web/$page"
target="$(sed -n 's/.*<script async src="\([^"]*\)\.js">.*/\1/p' "$page_dir/index.html")"
[ -n "$target" ] || fail "no program named in $page_dir/index.html"
echo "browser test of page '$page' (program $target)"

# The desktop's first frame of the same program, drawn offscreen (EGL, Mesa's software GL).
cmake --preset asan >/dev/null || fail "configuring the desktop build (preset asan)"
cmake --build --preset asan --target "$target" || fail "building the desktop $target"
program="$(cat "build/asan/web-pages/$page.program" 2>/dev/null || true)"
[ -x "$program" ] || fail "the desktop $target was not found (build/asan/web-pages/$page.program)"
mkdir -p "$work/home"
HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    MV_FRAME_REPORT="$work/desktop_frame.json" "$program" >"$work/desktop.log" 2>&1 &
reference_pid=$!
for ((tenths = 0; tenths < REFERENCE_TIMEOUT_S * 10; ++tenths)); do
    [ -s "$work/desktop_frame.json" ] && break
    kill -0 "$reference_pid" 2>/dev/null || break
    sleep 0.1
done
kill "$reference_pid" 2>/dev/null || true
wait "$reference_pid" 2>/dev/null || true
reference_pid=""
if [ ! -s "$work/desktop_frame.json" ]; then
    tail -n 20 "$work/desktop.log"
    fail "the desktop $target reported no frame within ${REFERENCE_TIMEOUT_S} s (log above)"
fi

node web/browser_test.mjs --dir "$page_dir" --reference "$work/desktop_frame.json" --out build/web
