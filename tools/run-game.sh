#!/usr/bin/env bash
# Sets up, builds what the game needs and starts it: in a window when a display exists, headless
# otherwise. Extra arguments go to the desktop host (see build/bin/lu4m-host --help). A headless run
# that plays a known number of frames (600 unless --frames says otherwise) and no --script of its own
# saves its last frame as build/run-game/last-frame.png and says so.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

say() { echo "run-game: $*"; }

say "checking the set-up"
"$top/tools/setup.sh"

# Only the game's own targets: the tests, benchmarks and fuzz drivers are for ./tools/run-tests.sh.
# The build configures itself again when a CMake file changes, so a configured tree is left as it is.
if [ ! -f "$top/build/build.ninja" ]; then
  say "configuring build/"
  cmake --preset default >/dev/null
fi
targets=(lu4m_host_launcher asset_tree level-server chapter_levels)
log="$top/build/run-game-build.log"
say "building the library, the host, the asset tree and the level server (full output in ${log#"$top"/})"
# Ninja's own lines go to the log; what is not a step line (warnings, errors, the asset build's summary)
# passes through, and the steps show as a line per tenth of the way.
if ! cmake --build --preset default --target "${targets[@]}" 2>&1 | tee "$log" | awk '
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), step, "/")
    if (step[1] > 0) built = 1
    if ($0 ~ /Building the asset tree/) { print "run-game: making the asset tree"; fflush(); next }
    tenth = int(10 * step[1] / step[2])
    if (step[1] > 0 && tenth > shown) { shown = tenth; printf "run-game: %d of %d build steps done\n", step[1], step[2]; fflush() }
    next
  }
  /^ninja: no work to do\.$/ { next }
  { print; fflush() }
  END { if (!built) print "run-game: everything is up to date" }'; then
  say "the build failed; its full output is in ${log#"$top"/}"
  exit 1
fi

# The mode and the frames the host will take: the last of each on the command line wins.
mode=--headless
[ -n "${DISPLAY:-}" ] && mode=--window
frames=
script=
previous=
for argument in "$@"; do
  case "$previous" in
    --frames) frames=$argument ;;
    --script) script=$argument ;;
  esac
  case "$argument" in
    --window | --headless) mode=$argument ;;
  esac
  previous=$argument
done
host_arguments=("$mode" --assets "$top/build/assets")
picture=
if [ "$mode" = --headless ] && [ -z "$script" ]; then
  frames=${frames:-600}
  if [[ "$frames" =~ ^[0-9]+$ ]] && [ "$frames" -gt 0 ]; then
    picture="$top/build/run-game/last-frame.png"
    mkdir -p "$(dirname "$picture")"
    rm -f "$picture"
    host_arguments+=(--screenshot "$((frames - 1)):$picture")
  fi
fi

# The stand-in level server of assets/config/servers.txt runs beside the host, its featured pack the
# levels of chapter 4, and stops with it.
port=$(sed -n 's/^level_server *= *http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$top/assets/config/servers.txt")
server_out="$top/build/level-server.out"
"$top/build/bin/level-server" --root "$top/build/level-server" --port "${port:-8080}" \
  --seed "$top/build/chapter-levels/03_Treehouse" >"$server_out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
# It prints its address once it listens; a port taken by another program ends it at once.
for _ in $(seq 50); do
  [ -s "$server_out" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$server" 2>/dev/null && [ -s "$server_out" ]; then
  say "level server at $(head -n 1 "$server_out")"
else
  say "the level server did not start ($(head -n 1 "$server_out" 2>/dev/null)); sharing will find no server"
fi

if [ "$mode" = --window ]; then
  say "starting the game in a window"
elif [ -n "$script" ]; then
  say "starting the game headless with the script $script"
elif [ "${frames:-600}" = 0 ]; then
  say "starting the game headless until it quits"
else
  say "starting the game headless for ${frames:-600} frames"
fi
status=0
"$top/build/bin/lu4m-host" "${host_arguments[@]}" "$@" || status=$?
if [ -n "$picture" ]; then
  if [ -f "$picture" ]; then
    say "the last frame is in $picture"
  else
    say "the game ended before frame $frames, so no last frame was saved"
  fi
fi
exit "$status"
