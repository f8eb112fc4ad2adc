#!/usr/bin/env bash
# Rebuilds assets/fonts/ from the open-licensed web font packages on the npm registry: takes the
# Latin subset of each family, converts it to TrueType and draws the symbols the subsets lack
# (add_symbols.py). The packages are unpacked in a temporary folder, never in the repository.
# Needs npm and the Debian packages of scripts/apt-packages-tools.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/assets/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# package@version | file inside the package | output name | licence file name | names of a static face
fonts=(
  "@fontsource-variable/atkinson-hyperlegible-next@5.3.0|atkinson-hyperlegible-next-latin-wght-normal.woff2|AtkinsonHyperlegibleNext-VF.ttf|AtkinsonHyperlegibleNext-OFL.txt|"
  "@fontsource/barlow-semi-condensed@5.3.1|barlow-semi-condensed-latin-500-normal.woff2|BarlowSemiCondensed-Medium.ttf|BarlowSemiCondensed-OFL.txt|Barlow Semi Condensed:Medium"
  "@fontsource-variable/cinzel@5.3.0|cinzel-latin-wght-normal.woff2|Cinzel[wght].ttf|Cinzel-OFL.txt|"
  "@fontsource/source-sans-3@5.3.2|source-sans-3-latin-400-normal.woff2|SourceSans3-Regular.ttf|SourceSans3-OFL.txt|Source Sans 3:Regular"
)

for entry in "${fonts[@]}"; do
  IFS='|' read -r package file name licence names <<<"$entry"
  naming=()
  [ -z "$names" ] || naming=("${names%%:*}" "${names#*:}")
  dir="$work/${name%%.*}"
  mkdir -p "$dir"
  (cd "$dir" && npm pack --silent "$package" >/dev/null && tar xzf ./*.tgz)
  /usr/bin/python3 "$root/tools/fonts/add_symbols.py" "$dir/package/files/$file" "$out/$name" "${naming[@]}"
  cp "$dir/package/LICENSE" "$out/$licence"
done
