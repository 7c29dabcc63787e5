#!/usr/bin/env bash
# Runs every fuzz target of BUILD_DIR for a bounded time on a copy of its
# seed corpus; fails on any crash, hang or memory exhaustion.
#   fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
work=$(mktemp -d "${TMPDIR:-/tmp}/orvex-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

status=0
# Every fuzz_*.cpp beside this script is a target with a corpus of its own.
for source in "$root"/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  exe="$build/fuzz/$target"
  if [[ ! -x "$exe" ]]; then
    echo "fuzz: $exe is missing" >&2
    exit 1
  fi
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp -r "$root/corpus/$target/." "$work/$target/corpus/"
  echo "== $target (${seconds}s)"
  if ! "$exe" "$work/$target/corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
       -artifact_prefix="$work/$target/artifacts/" -print_final_stats=1 2>"$work/$target/log"; then
    tail -n 60 "$work/$target/log" >&2
    for artifact in "$work/$target/artifacts/"*; do
      [[ -e "$artifact" ]] || continue
      echo "fuzz: $target failed on $(basename "$artifact"):" >&2
      od -c "$artifact" | head -n 20 >&2
    done
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$work/$target/log" || true
  fi
done
exit $status
