#!/usr/bin/env bash
# Builds the C libraries the web build links (SDL2, SDL2_image, FreeType, HarfBuzz, libpng, zlib)
# with emscripten, from Debian's own source packages: emscripten's ports download at build time and
# this project builds offline.
#
# The result is a static prefix cached outside the checkout, keyed by the source versions, the
# compiler and this script, so only the first run on a machine pays for it (several minutes).
# Prints the prefix path as its last line of output.
#
#   scripts/web/build-libs.sh            build if needed, print the prefix
#   MV_WEB_LIBS_CACHE=<dir>              cache folder (default ~/.cache/mirre-vantle)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/web-common.sh"

SOURCE_PACKAGES=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-image)

mv_web_ensure_toolchain

# --- Debian source entries ---------------------------------------------------------------------

have_deb_src() {
    apt-get source --print-uris zlib >/dev/null 2>&1
}

# Adds a deb-src entry mirroring the machine's Debian entry (the security suite serves no sources).
add_deb_src() {
    local codename uri signed_by list=/etc/apt/sources.list.d/mirre-vantle-src.sources
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
    [ -n "$codename" ] || { echo "error: cannot tell this system's Debian release" >&2; exit 1; }
    uri="$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i ~ /\/debian\/?$/) { print $i; exit } }')"
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        uri="$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^https?:.*\/debian\/?$/) { print $i; exit } }' \
            /etc/apt/sources.list)"
    fi
    uri="${uri:-http://deb.debian.org/debian}"
    signed_by=/usr/share/keyrings/debian-archive-keyring.gpg
    echo "Adding Debian source entries ($uri $codename $codename-updates) to $list"
    mv_web_as_root tee "$list" >/dev/null <<EOF
Types: deb-src
URIs: $uri
Suites: $codename $codename-updates
Components: main
Signed-By: $signed_by
EOF
    mv_web_as_root apt-get update -q
}

if ! have_deb_src; then
    add_deb_src
    have_deb_src || { echo "error: apt-get source still finds no Debian sources" >&2; exit 1; }
fi

# --- cache key -----------------------------------------------------------------------------------

# The .dsc names carry each package's exact version, as apt would fetch it now.
dsc_names=()
for pkg in "${SOURCE_PACKAGES[@]}"; do
    dsc="$(apt-get source --print-uris "$pkg" 2>/dev/null | grep -o "[^/' ]*\.dsc" | head -n 1)"
    [ -n "$dsc" ] || { echo "error: no Debian source package '$pkg'" >&2; exit 1; }
    dsc_names+=("$dsc")
done
key="$( {
    printf '%s\n' "${dsc_names[@]}"
    emcc --version 2>/dev/null | head -n 1
    cat "${BASH_SOURCE[0]}"
} | sha256sum | cut -c1-16)"

cache_root="${MV_WEB_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mirre-vantle}"
prefix="$cache_root/web-libs-$key"
mkdir -p "$cache_root"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# One build at a time per machine; a second caller waits and then finds the finished prefix.
exec 9>"$cache_root/web-libs.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "Building the web libraries (${dsc_names[*]}) into $prefix; this takes several minutes." >&2
work="$(mktemp -d "$cache_root/build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Installed CMake and pkg-config files record their prefix, so install in place; only the
# marker written last makes the prefix count as built.
stage="$prefix"
rm -rf "$stage"
mkdir -p "$stage" "$work/src"
jobs="$(nproc)"

(cd "$work/src" && apt-get source -q "${SOURCE_PACKAGES[@]}" >"$work/fetch.log" 2>&1) || {
    cat "$work/fetch.log" >&2
    echo "error: apt-get source failed" >&2
    exit 1
}

src_dir() { # the unpacked folder of a source package (its name starts with the upstream name)
    local d
    d="$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1*" | head -n 1)"
    [ -n "$d" ] || { echo "error: unpacked source for '$1' not found" >&2; exit 1; }
    echo "$d"
}

log_step() { echo "  $1 ..." >&2; }

run_logged() { # run_logged <log name> <command...>: keeps the output, shows it only on failure
    local name="$1"
    shift
    if ! "$@" >"$work/$name.log" 2>&1; then
        tail -n 60 "$work/$name.log" >&2
        echo "error: building $name failed (log above)" >&2
        exit 1
    fi
}

cmake_lib() { # cmake_lib <name> <source dir> <cmake options...>
    local name="$1" dir="$2"
    shift 2
    log_step "$name"
    run_logged "$name-configure" emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" \
        -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@"
    run_logged "$name-build" cmake --build "$work/build-$name" -j "$jobs"
    run_logged "$name-install" cmake --install "$work/build-$name"
}

# zlib: Debian's source lacks a file its CMake build needs, so use its own configure.
log_step zlib
zdir="$(src_dir zlib)"
(
    cd "$zdir"
    run_logged zlib-configure emconfigure ./configure --static --prefix="$stage"
    run_logged zlib-build emmake make -j "$jobs" libz.a
    run_logged zlib-install emmake make install
)

cmake_lib libpng "$(src_dir libpng)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$stage"

cmake_lib freetype "$(src_dir freetype)" -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DZLIB_ROOT="$stage"

cmake_lib harfbuzz "$(src_dir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_BUILD_TESTS=OFF

cmake_lib sdl2 "$(src_dir libsdl2-2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON

cmake_lib sdl2-image "$(src_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON

# SDL2_image's CMake build installs no pkg-config file for emscripten; the desktop build looks it
# up through pkg-config, so give it one.
if [ ! -f "$stage/lib/pkgconfig/SDL2_image.pc" ]; then
    image_version="$(sed -n -E 's/^set\((MAJOR|MINOR|MICRO)_VERSION ([0-9]+)\).*/\2/p' \
        "$(src_dir libsdl2-image)/CMakeLists.txt" | head -n 3 | paste -sd.)"
    cat >"$stage/lib/pkgconfig/SDL2_image.pc" <<EOF
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_image
Description: image loading library for Simple DirectMedia Layer
Version: ${image_version:-2}
Requires: sdl2
Libs: -L\${libdir} -lSDL2_image
Cflags: -I\${includedir}/SDL2
EOF
fi

printf '%s\n' "${dsc_names[@]}" >"$stage/.versions"
touch "$stage/.complete"
echo "Web libraries ready." >&2
echo "$prefix"
