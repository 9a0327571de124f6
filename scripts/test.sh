#!/usr/bin/env bash
# Builds Pendlix and runs every test twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer. Installs what is missing first.
# Under CI (CI=true) warnings are errors. Then the fuzz build: every committed
# fuzz input replayed and each fuzz target run for PENDLIX_FUZZ_SECONDS (30).
# Ends with one line: the builds, the tests run, passed, failed and skipped
# (with the reason each skip gave) and the fuzz figures; printed also when a
# step fails, as far as it got.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
bash scripts/setup.sh

jobs=$(nproc)
if [ "${CI:-}" = "true" ]; then
  normal=ci; sanitized=ci-sanitize
else
  normal=default; sanitized=sanitize
fi

logs=$PWD/build/test-logs
fuzz_work=${PENDLIX_FUZZ_WORK:-build/fuzz-work}
mkdir -p "$logs"
rm -f "$logs"/*.xml "$fuzz_work/summary"
built=()
results=()
summary() {
  python3 scripts/test_summary.py "$(($(date +%s) - started))" "${built[*]:-nothing}" \
    "$fuzz_work/summary" "${results[@]}" || true
}
trap summary EXIT

for preset in "$normal" "$sanitized"; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
  built+=("$preset")
  echo "=== $preset tests ==="
  results+=("$preset=$logs/$preset.xml")
  ctest --preset "$preset" --parallel "$jobs" --output-junit "$logs/$preset.xml"
done

echo "=== fuzz ==="
bash scripts/fuzz.sh "${PENDLIX_FUZZ_SECONDS:-30}"
