#!/usr/bin/env bash
# How well the command fits a large medium and a real one, timed from the
# outside with whole program runs:
#   1. `orvex-tallimar scan TREE --yes --start-dir DIR` (no output file) on the
#      200 000-file tree of the scan benchmark, beside
#      `find TREE -type f -printf '%P %s %T@\n' | LC_ALL=C sort`: the median of
#      each and the ratio scan / find;
#   2. the same scan with `--pdf`: its median and the number of pages;
#   3. the medium /usr/share/doc (or --doc DIR) scanned once with
#      `--level "NATO-Restricted CCI" --pdf`: its time and number of pages.
# The runs of 1 and 2 are paired: each round runs all three commands, scan and
# find taking turns at going first. DIR is a fresh start directory holding the
# data files of data/; its MAT_DVInhalt.lst is deleted before every run, so no
# run reads the column widths that another one saved. Installs poppler-utils
# (pdfinfo) through scripts/setup.sh, builds the program and scan_bench only
# when they are missing, and makes the tree with scan_bench when TREE.complete
# is not there. The table goes to standard output, progress to standard error.
#   bench/fit/run.sh [BUILD_DIR] [TREE_DIR] [--runs N] [--doc DIR]
# Defaults: BUILD_DIR build/, TREE_DIR ${TMPDIR:-/tmp}/orvex-scan-bench,
# 5 runs, /usr/share/doc.
# How well the pages read (names broken inside a word, types broken, cells
# that lost characters) on several media, before and after: figures.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

runs=5
doc=/usr/share/doc
positional=()
while (( $# )); do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    --doc) doc=${2:?--doc needs a folder}; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) positional+=("$1"); shift ;;
  esac
done
(( ${#positional[@]} <= 2 )) || { echo "usage: $0 [BUILD_DIR] [TREE_DIR] [--runs N] [--doc DIR]" >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "--runs needs a positive number, not '$runs'" >&2; exit 2; }
build=${positional[0]:-$root/build}
tree=${positional[1]:-${TMPDIR:-/tmp}/orvex-scan-bench}
[[ -d "$doc" ]] || { echo "no such folder: $doc" >&2; exit 2; }

"$root/scripts/setup.sh" "$root/scripts/packages.txt" >&2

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
# The scan benchmark makes the tree on its first run (and times a scan).
[[ -f "$tree.complete" ]] || "$scan_bench" "$tree" >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/orvex-fit.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$work/start
mkdir -p "$start" "$work/out"
cp "$root/data/MAT_DVInhalt.scl" "$root/data/Company.ini" "$root/data/BookNo.ini" "$root/data/logo.jpg" "$start/"
log=$work/log

now() { date +%s.%N; }

# Runs the command given as arguments with its output in $log and prints its
# wall-clock seconds; stops the benchmark when it fails.
timed() {
  local t0 t1
  t0=$(now)
  if ! "$@" >"$log" 2>&1 </dev/null; then
    echo "failed: $*" >&2
    cat "$log" >&2
    exit 1
  fi
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", b - a }'
}

scan() { rm -f "$start/MAT_DVInhalt.lst"; "$program" scan "$1" --yes --start-dir "$start" "${@:2}"; }
find_sort() { find "$tree" -type f -printf '%P %s %T@\n' | LC_ALL=C sort >/dev/null; }

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Pages of the PDF $1 from the line "Gedruckt: … (N Seiten)" in $log, checked
# against pdfinfo.
pages() {
  local printed info
  printed=$(sed -n 's/^Gedruckt: .* (\([0-9][0-9]*\) Seiten\{0,1\})$/\1/p' "$log" | tail -n 1)
  info=$(pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  if [[ -n "$printed" && -n "$info" && "$printed" != "$info" ]]; then
    echo "warning: the command says $printed pages, pdfinfo $info" >&2
  fi
  echo "${printed:-${info:-?}}"
}
files() { sed -n 's/^Datenträger: .*, \([0-9][0-9]*\) Dateien\{0,1\}$/\1/p' "$log" | tail -n 1; }

# A program rebuilt while the benchmark runs would mix two builds' figures.
program_stamp=$(stat -c %Y.%s "$program")
echo "warming up on $tree ..." >&2
find_sort
timed scan "$tree" >/dev/null
tree_files=$(files)

scan_times=() find_times=() pdf_times=()
pdf=$work/out/tree.pdf
for (( i = 1; i <= runs; i++ )); do
  echo "round $i of $runs ..." >&2
  if (( i % 2 )); then
    scan_times+=("$(timed scan "$tree")")
    find_times+=("$(timed find_sort)")
  else
    find_times+=("$(timed find_sort)")
    scan_times+=("$(timed scan "$tree")")
  fi
  rm -f "$pdf"
  pdf_times+=("$(timed scan "$tree" --pdf "$pdf")")
  pdf_pages=$(pages "$pdf")
done

echo "scanning $doc ..." >&2
doc_pdf=$work/out/doc.pdf
doc_time=$(timed scan "$doc" --level "NATO-Restricted CCI" --pdf "$doc_pdf")
doc_pages=$(pages "$doc_pdf")
doc_files=$(files)

[[ $(stat -c %Y.%s "$program") == "$program_stamp" ]] ||
  echo "warning: $program was rebuilt during the runs; the figures mix two builds" >&2

scan_median=$(median "${scan_times[@]}")
find_median=$(median "${find_times[@]}")
pdf_median=$(median "${pdf_times[@]}")
ratio=$(awk -v a="$scan_median" -v b="$find_median" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), a / b }')

echo "fit benchmark: $tree ($tree_files files), medians of $runs paired runs"
printf '%-44s %10s  %s\n' "what" "seconds" "figure"
printf '%-44s %10s  %s\n' "scan --yes --start-dir (no output file)" "$scan_median" ""
printf '%-44s %10s  %s\n' "find -printf | LC_ALL=C sort" "$find_median" ""
printf '%-44s %10s  %s\n' "ratio scan / find" "" "$ratio"
printf '%-44s %10s  %s\n' "scan --pdf" "$pdf_median" "$pdf_pages pages"
printf '%-44s %10s  %s\n' "$doc --level --pdf, 1 run" "$doc_time" "$doc_pages pages, $doc_files files"
