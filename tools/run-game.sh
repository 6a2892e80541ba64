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
# The stand-in level server of assets/config/servers.txt runs beside the host, its featured pack the
# levels of chapter 4, and stops with it.
port=$(sed -n 's/^level_server *= *http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$top/assets/config/servers.txt")
"$top/build/bin/level-server" --root "$top/build/level-server" --port "${port:-8080}" \
  --seed "$top/build/chapter-levels/03_Treehouse" >/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
"$top/build/bin/lu4m-host" "$mode" --assets "$top/build/assets" "$@"
