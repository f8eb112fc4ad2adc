#!/usr/bin/env bash
# Builds every test with the address and undefined-behaviour sanitizers and runs them all.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$MV_ROOT"

mv_ensure_packages scripts/apt-packages.txt

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

# Further suites (the web build's browser test) hook in as scripts/tests.d/*.sh.
for suite in scripts/tests.d/*.sh; do
    [ -e "$suite" ] || continue
    echo "== $suite"
    bash "$suite"
done
