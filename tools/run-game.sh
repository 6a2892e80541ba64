#!/usr/bin/env bash
# Sets up, builds and starts the game: in a window when a display exists, headless otherwise.
# Extra arguments go to the desktop host (see build/bin/lu4m-host --help).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/tools/setup.sh"
cmake --preset default >/dev/null
cmake --build --preset default
mode=--headless
[ -n "${DISPLAY:-}" ] && mode=--window
exec "$top/build/bin/lu4m-host" "$mode" --assets "$top/build/assets" "$@"
