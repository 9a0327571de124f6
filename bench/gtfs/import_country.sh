#!/usr/bin/env bash
# Writes the synthetic country feed (pendlix-countryfeed) into a temporary
# folder, imports its reference day with `pendlix-data import-gtfs` and reports
# wall time and peak resident memory of both steps. The import's goal on a
# 2-core machine: at most 30 s and 1.5 GB.
#
#   bench/gtfs/import_country.sh [--scale X] [--seed N] [--build DIR] [--folder]
#                                [--keep FILE]
#
# --scale 1 (the default) is the whole country; --folder writes the feed as a
# folder instead of a zip; --keep copies the imported binary data set to FILE
# (for the search benchmark). The tools are built with the default preset when
# --build is not given and they are missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

scale=1
seed=1
build=build/default
form=zip
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --folder) form=folder; shift ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "import_country.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done

. bench/gtfs/country_tools.sh
country_tools "$build"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/pendlix-country.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
feed="$tmp/country"
[ "$form" = zip ] && feed="$tmp/country.zip"

/usr/bin/time -v -o "$tmp/gen.time" "$gen" --out "$feed" --scale "$scale" --seed "$seed" \
  2>/dev/null >"$tmp/gen.out"
cat "$tmp/gen.out"
day=$(sed -n 's/^  on \([0-9-]*\):.*/\1/p' "$tmp/gen.out")
echo "  generation: $(wall "$tmp/gen.time") s wall, $(rss "$tmp/gen.time") MB peak," \
  "feed $(du -sh "$feed" | cut -f1)"
echo

status=0
/usr/bin/time -v -o "$tmp/import.time" "$tool" import-gtfs "$feed" --date "$day" \
  --out-binary "$tmp/country.pdx" >"$tmp/import.out" 2>"$tmp/import.err" || status=$?
cat "$tmp/import.out"
if [ "$status" -ne 0 ]; then
  grep -v '^import-gtfs: ' "$tmp/import.err" >&2 || true
  echo "import of $day refused (exit $status); time and memory up to the refusal:"
fi
echo "  import of $day: $(wall "$tmp/import.time") s wall, $(rss "$tmp/import.time") MB peak" \
  "(goal: at most 30 s and 1536 MB)"
[ -f "$tmp/country.pdx" ] && echo "  binary data set: $(du -h "$tmp/country.pdx" | cut -f1)"
if [ -n "$keep" ] && [ -f "$tmp/country.pdx" ]; then
  cp "$tmp/country.pdx" "$keep.part" && mv "$keep.part" "$keep"
  echo "  kept as $keep"
fi
exit "$status"
