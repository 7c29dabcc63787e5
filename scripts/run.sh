#!/usr/bin/env bash
# Installs what is missing, builds and starts the program; arguments go to it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DORVEX_TESTS=OFF -DORVEX_BENCH=OFF
exec "$root/build/src/app/orvex-tallimar" "$@"
