#!/usr/bin/env bash
# Builds the game (Release) and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$MV_ROOT"

mv_ensure_packages scripts/apt-packages.txt

cmake --preset release >/dev/null
cmake --build --preset release
if [ ! -x build/release/src/app/mirre_vantle ]; then
    echo "The game has no window yet: only the rules engine and its tests are built so far."
    echo "Run scripts/run_tests.sh to build and run the tests."
    exit 0
fi
exec build/release/src/app/mirre_vantle "$@"
