#!/usr/bin/env bash
# Starts the Pendlix window under a virtual X display (xvfb-run), searches one
# connection and saves a picture of the window.
#   bash scripts/screenshot.sh [OUT.png] [START DESTINATION]
# Default: docs/pendlix-window.png, Wien HauptBf to Sölden.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/pendlix-window.png}
shift || true
build=${PENDLIX_BUILD_DIR:-build/default}
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset default >/dev/null
fi
cmake --build "$build" --target pendlix-screenshot
mkdir -p "$(dirname "$out")"
# A 1280 x 1024 screen holds the 1042 x 952 window.
QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  "$build/app/pendlix-screenshot" "$out" "$@"
