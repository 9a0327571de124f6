#!/usr/bin/env bash
# Throughput and peak resident memory of the hut import from OpenStreetMap:
# `pendlix-data osm-huts` and `pendlix-data import-gtfs --huts-osm` on the
# Liechtenstein extract and on tiled copies of it (pendlix_osm_tile: N copies
# side by side, each with a feed of its named bus stops), then a straight-line
# projection of time and memory per PBF megabyte to an Austria extract.
#
#   bench/osm/import_osm.sh [--tiles "1 16 64"] [--build DIR] [--extract FILE]
#                           [--target-mb 700]
#
# The extract defaults to ../shared/realdata/osm/liechtenstein-latest.osm.pbf
# (or ../../shared/realdata from a worktree; PENDLIX_REALDATA_DIR overrides
# both). The tools are built
# with the default preset when --build is not given and they are missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

tiles="1 16 64"
build=build/default
# ../shared/realdata beside the checkout, or beside the folder of worktrees.
realdata="${PENDLIX_REALDATA_DIR:-}"
if [ -z "$realdata" ]; then
  realdata=../shared/realdata
  [ -d "$realdata" ] || realdata=../../shared/realdata
fi
extract="$realdata/osm/liechtenstein-latest.osm.pbf"
target_mb=700
while [ $# -gt 0 ]; do
  case "$1" in
    --tiles) tiles="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --extract) extract="$2"; shift 2 ;;
    --target-mb) target_mb="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "import_osm.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[ -f "$extract" ] || { echo "import_osm.sh: no extract $extract" >&2; exit 2; }

tile="$build/bench/osm/pendlix_osm_tile"
tool="$build/tools/pendlix-data/pendlix-data"
if [ ! -x "$tile" ] || [ ! -x "$tool" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target pendlix_osm_tile pendlix-data --parallel 2
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/pendlix-osm.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:03.80" -> seconds; RSS in MB.
wall() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
  for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f", s }' "$1"; }
rss() { awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$1"; }

printf '%6s %9s %9s %9s %8s   %9s %8s\n' copies "PBF MB" "osm-huts" "MB/s" "peak MB" "--huts-osm" "peak MB"
rows="$tmp/rows"
: >"$rows"
for n in $tiles; do
  pbf="$tmp/tiled-$n.osm.pbf"
  feed="$tmp/feed-$n"
  "$tile" "$extract" "$pbf" "$n" "$feed"
  mb=$(awk -v b="$(stat -c %s "$pbf")" 'BEGIN { printf "%.2f", b / 1048576 }')
  /usr/bin/time -v -o "$tmp/huts.time" "$tool" osm-huts "$pbf" --stations "$feed" \
    --date 2026-06-01 --out "$tmp/huts-$n" >"$tmp/huts.out" 2>&1 ||
    { cat "$tmp/huts.out" >&2; exit 1; }
  /usr/bin/time -v -o "$tmp/import.time" "$tool" import-gtfs "$feed" --date 2026-06-01 \
    --huts-osm "$pbf" --out-binary "$tmp/set-$n.pdx" >"$tmp/import.out" 2>&1 ||
    { cat "$tmp/import.out" >&2; exit 1; }
  hs=$(wall "$tmp/huts.time"); hm=$(rss "$tmp/huts.time")
  is=$(wall "$tmp/import.time"); im=$(rss "$tmp/import.time")
  printf '%6s %9s %8ss %9s %8s   %9ss %8s\n' "$n" "$mb" "$hs" \
    "$(awk -v m="$mb" -v s="$hs" 'BEGIN { printf "%.1f", (s > 0 ? m / s : 0) }')" "$hm" "$is" "$im"
  echo "$mb $is $im" >>"$rows"
  rm -rf "$pbf" "$tmp/huts-$n" "$tmp/set-$n.pdx"
done
sed -n '/^Huts from OpenStreetMap/,$p' "$tmp/import.out" | head -12

# Least squares of time and memory of the whole import over the file size,
# extended to the target size.
awk -v target="$target_mb" '
  { x[NR] = $1; t[NR] = $2; m[NR] = $3 }
  END {
    if (NR < 2) { print "projection needs two sizes (--tiles)"; exit }
    for (i = 1; i <= NR; i++) { sx += x[i]; st += t[i]; sm += m[i]; sxx += x[i] * x[i];
      sxt += x[i] * t[i]; sxm += x[i] * m[i] }
    d = NR * sxx - sx * sx
    bt = (NR * sxt - sx * st) / d; at = (st - bt * sx) / NR
    bm = (NR * sxm - sx * sm) / d; am = (sm - bm * sx) / NR
    printf "per PBF MB: %.3f s and %.1f MB (fixed part %.1f s, %.0f MB)\n", bt, bm, at, am
    printf "projection for a %d MB extract: %.1f min, %.2f GB (goal: at most 10 min and 4 GB)\n",
      target, (at + bt * target) / 60, (am + bm * target) / 1024
  }' "$rows"
