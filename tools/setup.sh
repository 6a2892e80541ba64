#!/usr/bin/env bash
# Installs what the build needs, once: Debian packages that are missing and our own Box2D build.
# A second run finds everything in place and only checks. --fuzz adds clang and its fuzzer runtime,
# which only the fuzz configuration needs (tools/fuzz.sh asks for them).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
prefix="$top/third_party/prefix"
box2d_version=2.4.1

packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  libtinyxml-dev libcjson-dev libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev libmpg123-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libgles1
  libsdl2-dev xvfb xauth time valgrind
  libssl-dev openssl
  lame libfreetype-dev libfontconfig-dev fonts-dejavu-core librsvg2-bin
)
[ "${1:-}" = "--fuzz" ] && packages+=(clang libclang-rt-dev)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# One query for every package, so that a second run costs next to nothing.
declare -A installed=()
while IFS=$'\t' read -r name status; do
  if [ "$status" = "install ok installed" ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${packages[@]}" libbox2d-dev 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

# A stock Box2D package would shadow our patched headers and CMake files.
if [ -n "${installed[libbox2d-dev]:-}" ]; then
  echo "setup: removing libbox2d-dev, which would shadow the project's own Box2D build"
  "${sudo_cmd[@]}" apt-get remove -y libbox2d-dev
fi

apt_updated=0
apt_update() {
  if [ "$apt_updated" -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get update -qq
    apt_updated=1
  fi
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_update
  log=$(mktemp)
  if ! DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
  rm -f "$log"
fi

# Box2D with half the stock linear slop: the game's items are small and sit on each other.
stamp="$prefix/.box2d-$box2d_version-slop0.0025"
if [ ! -f "$stamp" ]; then
  src_list=/etc/apt/sources.list.d/lu4m-deb-src.sources
  if [ ! -f "$src_list" ]; then
    # The source entry mirrors the machine's own binary entries, so no archive host is written here.
    found=0
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      [ "$f" = "$src_list" ] && continue
      grep -q '^Types:.*\bdeb\b' "$f" || continue
      grep -qi 'debian' "$f" || continue
      sed -e 's/^Types:.*/Types: deb-src/' "$f" | "${sudo_cmd[@]}" tee -a "$src_list" >/dev/null
      echo | "${sudo_cmd[@]}" tee -a "$src_list" >/dev/null
      found=1
    done
    if [ "$found" -eq 0 ] && [ -f /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/lu4m-deb-src.list >/dev/null
    fi
    apt_updated=0
  fi
  apt_update
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source -qq --download-only box2d >/dev/null 2>&1)
  dsc=$(ls "$work"/box2d_"$box2d_version"-*.dsc 2>/dev/null | head -n 1)
  if [ -z "$dsc" ]; then
    echo "setup: Box2D $box2d_version source is not available from the configured archive" >&2
    exit 1
  fi
  (cd "$work" && dpkg-source --no-check -x "$dsc" src >/dev/null)
  common="$work/src/include/box2d/b2_common.h"
  grep -q '^#define b2_linearSlop\s*(0\.005f \* b2_lengthUnitsPerMeter)' "$common" || {
    echo "setup: unexpected b2_common.h in the Box2D source" >&2
    exit 1
  }
  sed -i -e 's/^#define b2_linearSlop\s*(0\.005f \*/#define b2_linearSlop\t\t\t(0.0025f */' "$common"
  grep -q '^#define b2_linearSlop\s*(0\.0025f \* b2_lengthUnitsPerMeter)' "$common"
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$work/build" >/dev/null
  rm -rf "$prefix"
  cmake --install "$work/build" >/dev/null
  touch "$stamp"
  echo "setup: Box2D $box2d_version built into $prefix"
fi
