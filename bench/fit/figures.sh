#!/usr/bin/env bash
# How well the printout reads on real and synthetic media, before and after:
# for each medium and each of two programs, one `scan MEDIUM --level VS-NfD
# --pdf --save x.xlsx` in a fresh start directory, measured by measure.py
# (pages, files per page, names broken inside a word, types broken, short
# values broken, cells that lost characters), and the median seconds of
# `scan MEDIUM --yes` (no output file) over --runs runs, the two programs
# taking turns at going first.
#   bench/fit/figures.sh BEFORE_EXE AFTER_EXE [--runs N] [MEDIUM...]
# Default media: /usr/share/doc /usr/include /etc and, made by make_media.py
# under ${TMPDIR:-/tmp}/orvex-fit-media when missing, an office USB stick
# and a camera card. Needs pdftotext (poppler-utils) and python3-openpyxl.
# The table goes to standard output, progress to standard error.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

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
(( ${#positional[@]} >= 2 )) || { echo "usage: $0 BEFORE_EXE AFTER_EXE [--runs N] [MEDIUM...]" >&2; exit 2; }
before=${positional[0]}
after=${positional[1]}
media=("${positional[@]:2}")
if (( ${#media[@]} == 0 )); then
  made=${TMPDIR:-/tmp}/orvex-fit-media
  [[ -d "$made/office" ]] || /usr/bin/python3 "$here/make_media.py" office "$made/office" >&2
  [[ -d "$made/camera" ]] || /usr/bin/python3 "$here/make_media.py" camera "$made/camera" >&2
  media=(/usr/share/doc /usr/include /etc "$made/office" "$made/camera")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orvex-figures.XXXXXX")
trap 'rm -rf "$work"' EXIT

fresh() {
  rm -rf "$1"; mkdir -p "$1"
  cp "$root/data/MAT_DVInhalt.scl" "$root/data/Company.ini" "$root/data/BookNo.ini" "$root/data/logo.jpg" "$1/"
}
now() { date +%s.%N; }
timed_scan() {
  local t0 t1
  fresh "$work/t"
  t0=$(now)
  "$1" scan "$2" --yes --start-dir "$work/t" >/dev/null 2>&1 </dev/null
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", b - a }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }

printf '| %-28s | %-6s | %5s | %5s | %9s | %17s | %11s | %5s | %5s | %7s |\n' \
  medium build files pages "files/pg" "names broken (%)" "types (<=8)" short lost "scan s"
printf '|%s|\n' "------------------------------|--------|-------|-------|-----------|-------------------|-------------|-------|-------|---------"
for medium in "${media[@]}"; do
  declare -A times=()
  before_times=() after_times=()
  for (( i = 1; i <= runs; i++ )); do
    echo "timing $medium, round $i of $runs ..." >&2
    if (( i % 2 )); then
      before_times+=("$(timed_scan "$before" "$medium")"); after_times+=("$(timed_scan "$after" "$medium")")
    else
      after_times+=("$(timed_scan "$after" "$medium")"); before_times+=("$(timed_scan "$before" "$medium")")
    fi
  done
  for build in before after; do
    exe=$before; seconds=$(median "${before_times[@]}")
    [[ $build == after ]] && { exe=$after; seconds=$(median "${after_times[@]}"); }
    echo "printing $medium with the $build build ..." >&2
    start=$work/$build
    fresh "$start"
    "$exe" scan "$medium" --yes --start-dir "$start" --level VS-NfD --pdf "$work/$build.pdf" \
      --save "$work/$build.xlsx" >/dev/null 2>"$work/$build.err" </dev/null
    m=$(/usr/bin/python3 "$here/measure.py" "$work/$build.pdf" "$work/$build.xlsx" "$start/MAT_DVInhalt.lst" \
      "$start/MAT_DVInhalt.scl")
    printf '| %-28s | %-6s | %5s | %5s | %9s | %9s (%5s) | %5s (%3s) | %5s | %5s | %7s |\n' \
      "$medium" "$build" "$(field files "$m")" "$(field pages "$m")" "$(field per_page "$m")" \
      "$(field name_word "$m")" "$(field name_word_pct "$m")" "$(field types "$m")" "$(field types8 "$m")" \
      "$(field short "$m")" "$(field lost "$m")" "$seconds"
    [[ $(field missing "$m") == 0 ]] || echo "warning: $(field missing "$m") rows of $medium not found in the PDF" >&2
  done
done
