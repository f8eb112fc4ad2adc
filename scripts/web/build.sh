#!/usr/bin/env bash
# Builds the browser version (preset `web`): the emscripten libraries first (cached outside the
# checkout, see build-libs.sh), then the game. The pages land in build/web/<page>/ (the game in
# build/web/game/ once it exists); serve one with scripts/web/serve.sh.
#
#   scripts/web/build.sh [cmake --build options, e.g. --target web_probe]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/web-common.sh"
cd "$MV_ROOT"

mv_web_ensure_toolchain
prefix="$(bash scripts/web/build-libs.sh | tail -n 1)"
cmake --preset web -DMV_WEB_LIBS="$prefix" >/dev/null
cmake --build --preset web "$@"
for page in build/web/*/index.html; do
    [ -e "$page" ] && echo "web page: $(dirname "$page")/"
done
