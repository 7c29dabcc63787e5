#!/usr/bin/env bash
# Rendering benchmark: installs the benchmarks' own packages
# (scripts/bench-packages.txt: LibreOffice for the side-by-side figure),
# builds render_bench and runs it for growing row counts, the largest one
# side by side with LibreOffice converting the same rows from CSV to PDF and
# with the PDF's speed-up curve on 1, 2, 4, 8 and 16 threads.
#   bench/render/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}

"$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/bench-packages.txt"

[[ -f "$build/CMakeCache.txt" ]] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target render_bench
for rows in 1000 10000 50000; do
  "$build/bench/render/render_bench" "$rows"
done
"$build/bench/render/render_bench" 100000 --soffice --curve
# Names in Arabic, Hebrew and Chinese: shaped, reordered, from fallback fonts.
"$build/bench/render/render_bench" 100000 --scripts
