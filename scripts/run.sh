#!/usr/bin/env bash
# Builds Pendlix and starts the window (installs what is missing first).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)"
if [ -x build/default/app/pendlix ]; then
  exec build/default/app/pendlix "$@"
else
  exec build/default/cli/pendlix-cli stations "$@"
fi
