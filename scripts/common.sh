# Shared by the set-up scripts: installs, only when missing, the Debian packages a list names.
# shellcheck shell=bash

MV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

mv_missing_packages() {
    local list="$1" pkg missing=()
    while read -r pkg; do
        pkg="${pkg%%#*}"
        pkg="${pkg//[[:space:]]/}"
        [ -n "$pkg" ] || continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done <"$list"
    echo "${missing[@]}"
}

# mv_ensure_packages <list file>
mv_ensure_packages() {
    local list="$1" missing
    missing="$(mv_missing_packages "$list")"
    [ -n "$missing" ] || return 0
    echo "Installing missing Debian packages: $missing"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo=(sudo -n)
        else
            echo "error: these Debian packages are missing and installing them needs root:" >&2
            echo "    sudo apt-get install $missing" >&2
            echo "Run that (or ask an administrator to), then run this command again." >&2
            exit 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086
    if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends $missing; then
        "${sudo[@]}" apt-get update -q
        # shellcheck disable=SC2086
        "${sudo[@]}" apt-get install -y -q --no-install-recommends $missing
    fi
}
