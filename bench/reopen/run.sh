#!/usr/bin/env bash
# Reopening and comparing a large inventory, timed from the outside with whole
# program runs on the 200 000-file tree of the scan benchmark:
#   1. `scan TREE --save rec.ome`, once: the record (and its time for scale);
#   2. `reprint rec.ome --save again.ome`: read back, set up, filled and saved
#      again (checked to give the same bytes);
#   3. `reprint rec.ome --save again.xls --pdf again.pdf`: with the workbook and
#      every page;
#   4. `compare TREE rec.ome`: the tree read again and compared (nothing
#      differs: exit status 0);
#   5. on a tree of 200 000 files holding real bytes (0 to 8 KiB each, made
#      once in CONTENT_DIR): `compare --checksums` against the checksum file
#      of a `scan --checksums`, which is timed too.
# Each of 2 to 5 runs N times (the median is shown) with its peak resident
# size (GNU time). The start directory holds the data files of data/; its
# MAT_DVInhalt.lst is deleted before every run. Builds the program and
# scan_bench only when they are missing, and makes the trees when
# TREE.complete / CONTENT_DIR.complete are not there.
#   bench/reopen/run.sh [BUILD_DIR] [TREE_DIR] [CONTENT_DIR] [--runs N]
# Defaults: BUILD_DIR build/, TREE_DIR ${TMPDIR:-/tmp}/orvex-scan-bench,
# CONTENT_DIR ${TMPDIR:-/tmp}/orvex-compare-bench, 3 runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

runs=3
positional=()
while (( $# )); do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) positional+=("$1"); shift ;;
  esac
done
(( ${#positional[@]} <= 3 )) || { echo "usage: $0 [BUILD_DIR] [TREE_DIR] [CONTENT_DIR] [--runs N]" >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "--runs needs a positive number, not '$runs'" >&2; exit 2; }
build=${positional[0]:-$root/build}
tree=${positional[1]:-${TMPDIR:-/tmp}/orvex-scan-bench}
content=${positional[2]:-${TMPDIR:-/tmp}/orvex-compare-bench}

"$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/bench-packages.txt" >&2

program=$build/src/app/orvex-tallimar
scan_bench=$build/bench/scan/scan_bench
if [[ ! -x "$program" || ! -x "$scan_bench" ]]; then
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_BENCH=ON >&2
  elif ! grep -q '^ORVEX_BENCH:BOOL=ON$' "$build/CMakeCache.txt"; then
    cmake -S "$root" -B "$build" -DORVEX_BENCH=ON >&2
  fi
  cmake --build "$build" --target orvex-tallimar scan_bench >&2
fi
[[ -f "$tree.complete" ]] || "$scan_bench" "$tree" >&2
if [[ ! -f "$content.complete" ]]; then
  echo "making the content tree in $content ..." >&2
  rm -rf "$content"
  /usr/bin/python3 - "$content" <<'EOF'
import os, random, sys
root = sys.argv[1]
rng = random.Random(16)
serial = 0
for top in range(40):
    for sub in range(50):
        folder = os.path.join(root, "Abteilung %02d" % top, "Vorgang_%03d" % sub)
        os.makedirs(folder)
        for _ in range(100):
            with open(os.path.join(folder, "Bericht %06d.txt" % serial), "wb") as f:
                f.write(rng.randbytes(rng.randrange(8193)))
            serial += 1
EOF
  touch "$content.complete"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orvex-reopen.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$work/start
mkdir -p "$start"
cp "$root/data/MAT_DVInhalt.scl" "$root/data/Company.ini" "$root/data/BookNo.ini" "$root/data/logo.jpg" "$start/"
log=$work/log
stats=$work/time

# Runs the command given as arguments with its output in $log; prints its
# wall-clock seconds and peak resident size in MiB. `expect` is the exit
# status it must end with.
expect=0
timed() {
  local status=0
  rm -f "$start/MAT_DVInhalt.lst"
  /usr/bin/time -f '%e %M' -o "$stats" "$@" >"$log" 2>&1 </dev/null || status=$?
  if (( status != expect )); then
    echo "failed (status $status, expected $expect): $*" >&2
    cat "$log" >&2
    exit 1
  fi
  awk '{ printf "%.2f %.0f\n", $1, $2 / 1024 }' "$stats"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs "$@" $runs times; prints "median-seconds peak-MiB".
repeated() {
  local times=() peak=0 t m out
  for (( i = 1; i <= runs; i++ )); do
    out=$(timed "$@")
    read -r t m <<<"$out"
    times+=("$t")
    if (( m > peak )); then peak=$m; fi
  done
  echo "$(median "${times[@]}") $peak"
}

row() { printf '%-52s %8s s %8s MiB\n' "$1" "$2" "$3"; }

echo "recording $tree ..." >&2
out=$(timed "$program" scan "$tree" --yes --start-dir "$start" --save "$work/rec.ome")
read -r scan_s scan_m <<<"$out"
files=$(sed -n 's/^Datenträger: .*, \([0-9][0-9]*\) Dateien$/\1/p' "$log")

echo "reprint ..." >&2
out=$(repeated "$program" reprint "$work/rec.ome" --start-dir "$start" --save "$work/again.ome")
read -r ome_s ome_m <<<"$out"
cmp -s "$work/rec.ome" "$work/again.ome" || { echo "reprint --save gave other bytes" >&2; exit 1; }
out=$(repeated "$program" reprint "$work/rec.ome" --start-dir "$start" \
  --save "$work/again.xls" --pdf "$work/again.pdf")
read -r full_s full_m <<<"$out"
pages=$(sed -n 's/^Gedruckt: .* (\([0-9][0-9]*\) Seiten)$/\1/p' "$log")

echo "compare ..." >&2
out=$(repeated "$program" compare "$tree" "$work/rec.ome")
read -r cmp_s cmp_m <<<"$out"

echo "content: scan --checksums and compare --checksums on $content ..." >&2
out=$(timed "$program" scan "$content" --yes --start-dir "$start" --save "$work/content.ome" \
  --checksums "$work/content.sha256")
read -r sums_s sums_m <<<"$out"
content_files=$(sed -n 's/^Datenträger: .*, \([0-9][0-9]*\) Dateien$/\1/p' "$log")
content_bytes=$(du -sb --apparent-size "$content" | awk '{ print $1 }')
out=$(repeated "$program" compare "$content" "$work/content.ome" --checksums "$work/content.sha256")
read -r csum_s csum_m <<<"$out"

echo "reopen benchmark: $tree ($files files), $content ($content_files files, $content_bytes bytes); medians of $runs runs, $(nproc) cores"
row "scan --save rec.ome (1 run, for scale)" "$scan_s" "$scan_m"
row "reprint rec.ome --save again.ome (same bytes)" "$ome_s" "$ome_m"
row "reprint rec.ome --save .xls --pdf ($pages pages)" "$full_s" "$full_m"
row "compare TREE rec.ome (nothing differs)" "$cmp_s" "$cmp_m"
row "scan CONTENT --checksums (1 run, for scale)" "$sums_s" "$sums_m"
row "compare CONTENT --checksums (nothing differs)" "$csum_s" "$csum_m"
