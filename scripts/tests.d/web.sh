#!/usr/bin/env bash
# The web build: builds the browser version, runs the engine's portable unit tests built with the
# web toolchain under Node.js, takes the desktop's first frame of the page's program as the
# reference, and runs web/browser_test.mjs in headless Chromium (page loads, frame drawn with the
# desktop's pixels, user data kept across a reload, the game played by clicks from the menu through
# a whole match with its frame rate measured (a check with MV_WEB_MIN_FPS=30), its saved progress
# found after a reload, the level and scenario pickers, a clean console).
# Ends with the line "N passed, N failed" over both.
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

unit_passed=0
unit_failed=0
fail() {
    echo "FAIL $1"
    echo "$unit_passed passed, $((unit_failed + 1)) failed"
    exit 1
}

mv_web_ensure_toolchain
mv_web_ensure_node_modules || fail "installing the browser test's npm packages (web/package-lock.json)"
bash scripts/web/build.sh || fail "the web build (scripts/web/build.sh)"

# The unit tests under Node.js (their count joins the closing line).
ctest --preset web --timeout 120 >"$work/unit.log" 2>&1 || true
summary="$(grep -E '[0-9]+ tests failed out of [0-9]+' "$work/unit.log" || true)"
if [ -z "$summary" ]; then
    tail -n 30 "$work/unit.log"
    fail "the web build's unit tests under Node.js did not run (log above)"
fi
unit_failed="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")"
unit_passed=$(( $(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$summary") - unit_failed ))
[ "$unit_failed" -eq 0 ] || tail -n 80 "$work/unit.log"
echo "unit tests under Node.js: $unit_passed passed, $unit_failed failed"

# The page server's own checks (node:test).
node --test web/serve_test.mjs >"$work/serve.log" 2>&1 || true
serve_pass="$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$work/serve.log")"
serve_fail="$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$work/serve.log")"
if [ -z "$serve_pass" ] || [ -z "$serve_fail" ]; then
    cat "$work/serve.log"
    fail "web/serve_test.mjs did not run (log above)"
fi
[ "$serve_fail" -eq 0 ] || cat "$work/serve.log"
unit_passed=$((unit_passed + serve_pass))
unit_failed=$((unit_failed + serve_fail))
echo "page server tests: $serve_pass passed, $serve_fail failed"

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

node web/browser_test.mjs --dir "$page_dir" --reference "$work/desktop_frame.json" --out build/web |
    tee "$work/browser.log" || true
browser="$(tail -n 1 "$work/browser.log")"
if [[ ! "$browser" =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
    fail "the browser test ended without its result line"
fi
passed=$((unit_passed + BASH_REMATCH[1]))
failed=$((unit_failed + BASH_REMATCH[2]))
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
