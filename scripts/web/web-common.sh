# Shared by the web scripts: the toolchain, Node.js and the Debian packages of the web build.
# shellcheck shell=bash
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

# Debian's emcc runs its tools under Node.js, whose module search misses Debian's module folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# mv_web_as_root <command...>: runs a command as root (directly, or through password-less sudo).
mv_web_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo -n "$@"
    else
        echo "error: this step needs root: $*" >&2
        exit 1
    fi
}

mv_web_ensure_toolchain() {
    mv_ensure_packages "$MV_ROOT/scripts/apt-packages-web.txt"
    # npm comes with some Node.js builds and as its own Debian package with others; installing
    # Debian's over a Node.js that bundles it would remove that Node.js.
    if ! command -v npm >/dev/null 2>&1; then
        echo "Installing npm"
        DEBIAN_FRONTEND=noninteractive mv_web_as_root apt-get install -y -q --no-install-recommends npm
    fi
}

# The page the web scripts use when none is named: the game once it is built, else the probe.
mv_web_default_page() {
    if [ -f "$MV_ROOT/build/web/game/index.html" ]; then
        echo game
    else
        echo probe
    fi
}

# Installs the browser test's npm packages (playwright-core, no browser download) when missing or
# out of date with the lock file.
mv_web_ensure_node_modules() {
    local dir="$MV_ROOT/web"
    if [ ! "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ]; then
        (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
}
