#!/usr/bin/env bash
# Builds the game and its screen atlas, and writes one contact sheet per screen size into DIR
# (default build/screen-atlas). Extra arguments go to screen-atlas (see build/bin/screen-atlas --help).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/tools/setup.sh"
cmake --preset default >/dev/null
cmake --build --preset default --target screen-atlas
out=${1:-$top/build/screen-atlas}
[ $# -gt 0 ] && shift
"$top/build/bin/screen-atlas" --out "$out" "$@"
echo "The contact sheets: $out/atlas-*.png"
