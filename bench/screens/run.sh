#!/usr/bin/env bash
# Screenshots of the desktop's dialogs under Xvfb with a window manager
# (openbox), started with LANG=C as on many servers, so that the pictures show
# what the program itself makes German. Installs xvfb and openbox through
# scripts/setup.sh (scripts/bench-packages.txt) and builds screens_bench when
# it is missing.
#   bench/screens/run.sh [BUILD_DIR] [OUT_DIR]
# Defaults: BUILD_DIR build/, OUT_DIR ${TMPDIR:-/tmp}/orvex-screens.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out=${2:-${TMPDIR:-/tmp}/orvex-screens}
"$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/bench-packages.txt"
[[ -x "$build/bench/screens/screens_bench" ]] || cmake --build "$build" --target screens_bench
mkdir -p "$out" "$out/media/TESTSTICK/Akten"
printf "%%4096s" "" > "$out/media/TESTSTICK/Bericht.txt"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox & wm=$!
  sleep 1
  LANG=C LC_ALL=C QT_QPA_PLATFORM=xcb "$0" "$1" "$2"
  kill $wm' "$build/bench/screens/screens_bench" "$out" "$out/media/TESTSTICK"
ls -l "$out"/*.png
