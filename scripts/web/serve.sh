#!/usr/bin/env bash
# Serves a built web page on http://127.0.0.1:<port>/ (default 8080) until interrupted.
#
#   scripts/web/serve.sh [--port N] [page]     page: a folder name under build/web (default: the
#                                              game if built, else the pipeline probe)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/web-common.sh"
cd "$MV_ROOT"

port=8080
page=""
while [ $# -gt 0 ]; do
    case "$1" in
        --port) port="${2:?--port needs a number}"; shift 2 ;;
        -*) echo "unknown option: $1" >&2; exit 2 ;;
        *) page="$1"; shift ;;
    esac
done
page="${page:-$(mv_web_default_page)}"
dir="build/web/$page"
if [ ! -f "$dir/index.html" ]; then
    echo "error: no web page in $dir; build it first with scripts/web/build.sh" >&2
    exit 1
fi
exec node web/serve.mjs "$dir" --port "$port"
