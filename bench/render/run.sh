#!/usr/bin/env bash
# Rendering benchmark: installs the benchmarks' own packages
# (scripts/bench-packages.txt: LibreOffice for the side-by-side figure),
# builds render_bench and runs it for growing row counts, the largest one
# side by side with LibreOffice converting the same rows from CSV to PDF.
#   bench/render/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$root/scripts/bench-packages.txt"
if (( ${#missing[@]} )); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ -f "$build/CMakeCache.txt" ]] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target render_bench
for rows in 1000 10000 50000; do
  "$build/bench/render/render_bench" "$rows"
done
"$build/bench/render/render_bench" 100000 --soffice
