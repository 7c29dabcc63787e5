#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, the
# engine once more under AddressSanitizer and UndefinedBehaviorSanitizer, and
# a short bounded run of every fuzz target. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh"

echo "== build and test"
"$root/scripts/build.sh" "$root/build-test" -DORVEX_BENCH=ON
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"

echo "== engine under AddressSanitizer and UndefinedBehaviorSanitizer"
"$root/scripts/build.sh" "$root/build-asan" -DORVEX_ENGINE_ONLY=ON -DORVEX_SANITIZE=ON -DORVEX_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

if [[ -d "$root/fuzz" && -f "$root/fuzz/CMakeLists.txt" ]]; then
  echo "== fuzz targets (bounded runs)"
  "$root/scripts/build.sh" "$root/build-fuzz" -DORVEX_ENGINE_ONLY=ON -DORVEX_FUZZ=ON -DORVEX_TESTS=OFF \
    -DORVEX_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  "$root/fuzz/run.sh" "$root/build-fuzz"
fi
echo "== all tests passed"
