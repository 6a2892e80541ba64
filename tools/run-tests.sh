#!/usr/bin/env bash
# Sets up, builds and runs every test: the sanitizer build first, then the default build, whose
# ctest summary closes the output. --quick skips the sanitizer build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/tools/setup.sh"

presets=(asan default)
[ "${1:-}" = "--quick" ] && presets=(default)

status=0
for preset in "${presets[@]}"; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset tests"
  ctest --preset "$preset" || status=1
done
exit $status
