#!/usr/bin/env bash
# Builds a Debian package of Pendlix: the window, pendlix-cli, pendlix-data,
# the menu entry, the icon, the manual pages and the documents, with its
# dependencies declared, and checks it with lintian.
#   bash scripts/package.sh      ->  build/package/pendlix_VERSION_ARCH.deb
# Install it with: sudo apt install ./build/package/pendlix_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/install-missing.sh lintian
build=build/package
# Debian's hardening (fortified functions, stack protector, read-only
# relocations bound at start, position-independent executables), as
# dpkg-buildflags gives it to every Debian package.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DPENDLIX_BUILD_TESTS=OFF -DPENDLIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/*.deb)
# Any error or warning fails the build; the notes lintian prints stay.
lintian --fail-on error,warning "$deb"
echo "$deb"
