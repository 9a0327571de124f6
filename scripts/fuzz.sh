#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", clang), replays every committed
# input, then runs each target for SECONDS (default 30), two at a time or as
# many as PENDLIX_FUZZ_JOBS says.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. bash scripts/fuzz.sh 3600 gtfs_zip
#
# New inputs that reach new code go to a work corpus outside the repository
# (build/fuzz-work/TARGET/corpus, or $PENDLIX_FUZZ_WORK/TARGET/corpus), which
# later runs start from. An input that finds a fault (crash, sanitizer report,
# hang, memory blow-up) is copied into fuzz/corpus/TARGET/ as a regression
# input to commit with the fix, and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: bash scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
all_targets=(binary_form text_form gtfs_zip gtfs_csv gtfs_merge batch batch_builtin settings config_files osm_xml osm_pbf dem_tile)
# Without names, every target but osm_pbf: libosmium's PBF reader runs worker
# threads, and LeakSanitizer's check at the end of a timed run now and then
# fails on them ("Can't open /proc/PID/task") with no fault of the code, which
# would fail the run. Its committed inputs are replayed like the others', and
# `bash scripts/fuzz.sh 600 osm_pbf` fuzzes it by hand.
default_targets=("${all_targets[@]/osm_pbf}")
targets=("$@")
if ((${#targets[@]} == 0)); then
  for t in "${default_targets[@]}"; do [ -n "$t" ] && targets+=("$t"); done
fi
for t in "${targets[@]}"; do
  if [[ ! " ${all_targets[*]} " =~ " $t " ]]; then
    echo "unknown target '$t' (known: ${all_targets[*]})" >&2
    exit 2
  fi
done

bash scripts/fuzz-setup.sh
echo "=== fuzz build ==="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)"
echo "=== fuzz corpus replay ==="
ctest --preset fuzz --parallel "$(nproc)"

work=${PENDLIX_FUZZ_WORK:-build/fuzz-work}
jobs=${PENDLIX_FUZZ_JOBS:-$(nproc)}
bin=build/fuzz/fuzz

run_one() {
  local t=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/faults"
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
              -artifact_prefix="$dir/faults/")
  local dict="fuzz/dict/${t%_builtin}.dict"  # the batch targets share theirs
  if [ -f "$dict" ]; then args+=(-dict="$dict"); fi
  # The first folder receives the new inputs; the committed seeds are only read.
  local status=0
  "$bin/fuzz_$t" "${args[@]}" "$dir/corpus" "fuzz/corpus/$t" >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

echo "=== fuzzing ${targets[*]} for ${seconds} s each, $jobs at a time ==="
failed=()
total_inputs=0
running=0
for t in "${targets[@]}"; do
  rm -f "$work/$t/faults/"* "$work/$t/status" 2>/dev/null || true
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
wait
for t in "${targets[@]}"; do
  status=$(cat "$work/$t/status" 2>/dev/null || echo "?")
  log="$work/$t/log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if [[ "$runs" =~ ^[0-9]+$ ]]; then total_inputs=$((total_inputs + runs)); fi
  printf '%-12s %10s inputs %8s per second  corpus %s\n' "$t" "$runs" "$rate" \
    "$(find "$work/$t/corpus" -type f | wc -l)"
  faults=("$work/$t/faults/"*)
  if [ "$status" != 0 ] || [ -e "${faults[0]}" ]; then
    failed+=("$t")
    echo "--- $t failed (exit $status), log: $log" >&2
    grep -E -A 30 '^==[0-9]+==|runtime error|^SUMMARY|ERROR: libFuzzer' "$log" | head -60 >&2 || true
    for f in "${faults[@]}"; do
      [ -e "$f" ] || continue
      dest="fuzz/corpus/$t/regress-$(basename "$f")"
      cp "$f" "$dest"
      echo "    fault input kept as $dest" >&2
    done
  fi
done
# One line for scripts/test.sh's closing summary.
summary="${#targets[@]} targets ${seconds} s each, $total_inputs inputs, "
if ((${#failed[@]})); then summary+="faults in ${failed[*]}"; else summary+="no fault"; fi
echo "$summary" >"$work/summary"
if ((${#failed[@]})); then
  echo "faults in: ${failed[*]}" >&2
  exit 1
fi
