#!/usr/bin/env bash
# Builds a Debian package of Pendlix: the window, pendlix-cli, pendlix-data,
# the menu entry, the icon and the documents, with its dependencies declared.
#   bash scripts/package.sh      ->  build/package/pendlix_VERSION_ARCH.deb
# Install it with: sudo apt install ./build/package/pendlix_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPENDLIX_BUILD_TESTS=OFF -DPENDLIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/*.deb
