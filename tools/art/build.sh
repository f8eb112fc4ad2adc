#!/usr/bin/env bash
# Regenerates every picture made from the vector sources in tools/art, then a
# labelled contact sheet in build/art/contact_sheet.png.
#   tools/art/build.sh [name-filter] [--fast]   (--fast skips PNG optimisation)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
filter="${1:-}"
fast="${2:-}"
out="build/art"
svg="$out/svg"
mkdir -p "$svg"
/usr/bin/python3 tools/art/gen.py "$svg" "$filter"

# Lettering uses the game's own display font.
cat > "$out/fonts.conf" <<CONF
<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><include ignore_missing="yes">/etc/fonts/fonts.conf</include><dir>$root/assets/fonts</dir>
<cachedir>$root/$out/fontcache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$root/$out/fonts.conf"

render() {
  local src="$1" png="$2" w="$3" h="$4"
  mkdir -p "$(dirname "$png")"
  rsvg-convert -w "$w" -h "$h" -f png -o "$png.tmp" "$src"
  if [ "$fast" != "--fast" ]; then
    # Palette quantisation keeps smooth alpha edges and cuts the size roughly
    # in four; fall back to the lossless file when it would hurt too much.
    # Quantisation must keep fully transparent pixels fully transparent.
    if pngquant --quality=70-98 --speed 3 --force --output "$png.q" "$png.tmp" 2>/dev/null &&
       [ "$(convert "$png.q" -alpha extract -format '%[fx:minima]' info:)" = "0" ]; then
      mv "$png.q" "$png.tmp"
    else
      rm -f "$png.q"
    fi
    optipng -quiet -o2 "$png.tmp"
  fi
  mv "$png.tmp" "$png"
}
export -f render
export fast
cut -f1-4 "$svg/manifest.tsv" | tr '\t\n' '\0\0' | xargs -0 -n4 -P "$(nproc)" bash -c 'render "$0" "$1" "$2" "$3"'

# Contact sheet: every picture the script makes, labelled with its file name.
if [ -z "$filter" ]; then
  args=()
  while IFS=$'\t' read -r _ png _ _ _; do
    args+=(-label "$(basename "$png")" "$png")
  done < "$svg/manifest.tsv"
  montage -background '#1b1f24' -fill '#f0ede0' -pointsize 11 "${args[@]}" \
    -geometry 220x290+10+10 -tile 8x "$out/contact_sheet.png"
  echo "contact sheet: $out/contact_sheet.png"
fi
/usr/bin/python3 tools/art/check.py "$svg/manifest.tsv"
