#!/usr/bin/env bash
# Builds the fuzz configuration and runs fuzz targets for a bounded time:
#
#   tools/fuzz.sh [TARGET] [SECONDS]
#
# TARGET is a folder name of fuzz/corpus (plist_text, level, ...); without one, or with "all", every
# target runs in turn. Each runs SECONDS seconds (default 60), starting from the seeds in
# fuzz/corpus/TARGET and the inputs that earlier runs kept in build-fuzz/corpus/TARGET, where the inputs
# that reach new code are kept for the next run. An input that crashes, hangs, leaks or runs out of memory
# is kept in fuzz/corpus/TARGET as crash-*, timeout-*, leak-* or oom-*: committed there, it makes the
# tests replay it until the fault is mended, and ever after. Targets that read property lists or JSON
# mutate with the tokens of fuzz/dict/. The fuzzer's own output goes to build-fuzz/logs/TARGET.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

usage() {
  echo "usage: tools/fuzz.sh [TARGET|all] [SECONDS]" >&2
  echo "targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
}

target=${1:-all}
seconds=${2:-60}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage
if [ "$target" = all ]; then
  targets=($(ls fuzz/corpus))
elif [ -d "fuzz/corpus/$target" ]; then
  targets=("$target")
else
  usage
fi

"$top/tools/setup.sh" --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

mkdir -p build-fuzz/logs
status=0
for t in "${targets[@]}"; do
  seeds="fuzz/corpus/$t"
  work="build-fuzz/corpus/$t"
  log="build-fuzz/logs/$t.log"
  mkdir -p "$work"
  case "$t" in
    json|sharing_reply) dict=(-dict=fuzz/dict/json.dict) ;;
    servers_file) dict=(-dict=fuzz/dict/servers.dict) ;;
    plist_*|dictionary_round_trip|level|solution|location|location_state|settings) dict=(-dict=fuzz/dict/plist.dict) ;;
    *) dict=() ;;
  esac
  if build-fuzz/bin/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$seeds/" -print_final_stats=1 "${dict[@]}" "$work" "$seeds" >"$log" 2>&1; then
    result="no findings"
  else
    result="FOUND: $(grep -o "Test unit written to .*" "$log" | sed -e 's/Test unit written to //' | head -n 1)"
    status=1
  fi
  runs=$(sed -n -e 's/^stat::number_of_executed_units: *//p' "$log" | head -n 1)
  echo "fuzz: $t: ${seconds} s, ${runs:-?} runs, $(ls "$work" | wc -l) inputs kept, $result"
done
exit $status
