#!/usr/bin/env bash
# Installs what building and testing Pendlix needs on Debian 12, if it is missing.
# Safe to run again: it only calls apt-get when a package is absent.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev
  libosmium2-dev libprotozero-dev libexpat1-dev libbz2-dev
  qt6-base-dev libgl-dev qt6-translations-l10n
  fonts-liberation fonts-dejavu-core
  xvfb xauth
  dpkg-dev
  python3  # the closing summary of scripts/test.sh
)

bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"
