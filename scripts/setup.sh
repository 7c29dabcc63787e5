#!/usr/bin/env bash
# Installs, in one go, every Debian package of the given lists that is
# missing: scripts/packages.txt (build and tests) unless other lists are
# given (the benchmarks pass that one and scripts/bench-packages.txt).
#   scripts/setup.sh [PACKAGE_LIST...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
(( $# )) || set -- "$here/packages.txt"

missing=()
for list in "$@"; do
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$list"
done

if (( ${#missing[@]} )); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
