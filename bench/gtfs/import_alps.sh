#!/usr/bin/env bash
# The Alpine set: writes the four neighbouring countries of pendlix-countryfeed
# (--country 0 to 3) into a temporary folder, imports them together for a
# week with `pendlix-data import-gtfs` and reports wall time and peak resident
# memory of every step. Goals on a 2-core machine: the import at most 180 s
# and 4096 MB.
#
#   bench/gtfs/import_alps.sh [--scale X] [--days N] [--build DIR] [--keep FILE]
#
# --scale 1 (the default) gives four country-size feeds; --days 7 (the
# default) from the countries' reference Monday; --keep copies the imported
# binary data set to FILE (for the search benchmarks).
set -euo pipefail
cd "$(dirname "$0")/../.."

scale=1
days=7
build=build/default
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale="$2"; shift 2 ;;
    --days) days="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "import_alps.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done

. bench/gtfs/country_tools.sh
country_tools "$build"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/pendlix-alps.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

feeds=()
for k in 0 1 2 3; do
  /usr/bin/time -v -o "$tmp/gen$k.time" "$gen" --out "$tmp/country$k.zip" --scale "$scale" --country "$k" \
    2>/dev/null >"$tmp/gen$k.out"
  echo "country $k: $(grep -E '^  on ' "$tmp/gen$k.out" | sed 's/^ *//');" \
    "generation $(wall "$tmp/gen$k.time") s, $(rss "$tmp/gen$k.time") MB peak"
  feeds+=("$tmp/country$k.zip")
done
# The reference day is a Tuesday; the week starts the day before.
day=$(sed -n 's/^  on \([0-9-]*\):.*/\1/p' "$tmp/gen0.out")
monday=$(date -u -d "$day - 1 day" +%F)
echo

status=0
/usr/bin/time -v -o "$tmp/import.time" "$tool" import-gtfs "${feeds[@]}" --date "$monday" --days "$days" \
  --out-binary "$tmp/alps.pdx" >"$tmp/import.out" 2>"$tmp/import.err" || status=$?
sed -n '1,/^Left out:/p' "$tmp/import.out" | grep -v '^Left out:' || true
if [ "$status" -ne 0 ]; then
  grep -v '^import-gtfs: ' "$tmp/import.err" >&2 || true
  echo "import refused (exit $status); time and memory up to the refusal:"
fi
echo "  import of $days days from $monday: $(wall "$tmp/import.time") s wall," \
  "$(rss "$tmp/import.time") MB peak (goal: at most 180 s and 4096 MB)"
[ -f "$tmp/alps.pdx" ] && echo "  binary data set: $(du -h "$tmp/alps.pdx" | cut -f1)"
if [ -n "$keep" ] && [ -f "$tmp/alps.pdx" ]; then
  cp "$tmp/alps.pdx" "$keep.part" && mv "$keep.part" "$keep"
  echo "  kept as $keep"
fi
exit "$status"
