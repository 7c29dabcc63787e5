#!/usr/bin/env bash
# Runs the end-to-end benchmark: installs the benchmarks' own packages
# (scripts/bench-packages.txt: LibreOffice for the side-by-side figure),
# builds the program and the benchmarks, makes the 200 000-file tree with the
# scan benchmark's generator when it is not there yet, and runs e2e_bench:
# the whole batch, then the PDF alone with its speed-up curve over the
# drawing threads (`--pdf`).
#   bench/e2e/run.sh [BUILD_DIR] [TREE_DIR] [--runs N | --phases | --save-peaks]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
tree=${2:-${TMPDIR:-/tmp}/orvex-scan-bench}
shift $(( $# < 2 ? $# : 2 ))

"$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/bench-packages.txt"
[[ -f "$build/CMakeCache.txt" ]] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target orvex-tallimar scan_bench e2e_bench
# The scan benchmark makes the tree on its first run (and times the scan).
[[ -f "$tree.complete" ]] || "$build/bench/scan/scan_bench" "$tree"
"$build/bench/e2e/e2e_bench" "$build/src/app/orvex-tallimar" "$tree" "$@"
"$build/bench/e2e/e2e_bench" "$build/src/app/orvex-tallimar" "$tree" --pdf
