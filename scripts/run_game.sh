#!/usr/bin/env bash
# Builds the game (Release) and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$MV_ROOT"

mv_ensure_packages scripts/apt-packages.txt

cmake --preset release >/dev/null
cmake --build --preset release
if [ ! -x build/release/src/app/mirre_vantle ]; then
    echo "The game's executable was not built (build/release/src/app/mirre_vantle is missing)." >&2
    exit 1
fi
exec build/release/src/app/mirre_vantle "$@"
