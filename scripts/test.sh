#!/usr/bin/env bash
# Builds Pendlix and runs every test twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer. Installs what is missing first.
# Under CI (CI=true) warnings are errors. Then the fuzz build: every committed
# fuzz input replayed and each fuzz target run for PENDLIX_FUZZ_SECONDS (30).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
if [ "${CI:-}" = "true" ]; then
  normal=ci; sanitized=ci-sanitize
else
  normal=default; sanitized=sanitize
fi

for preset in "$normal" "$sanitized"; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
  echo "=== $preset tests ==="
  ctest --preset "$preset" --parallel "$jobs"
done

echo "=== fuzz ==="
bash scripts/fuzz.sh "${PENDLIX_FUZZ_SECONDS:-30}"
