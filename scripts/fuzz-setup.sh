#!/usr/bin/env bash
# Installs what the fuzz build needs on Debian 12 (clang with its libFuzzer
# and sanitizer runtimes), if it is missing. The normal build does not need it.
set -euo pipefail

packages=(clang libclang-rt-14-dev cmake ninja-build zlib1g-dev)

bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"
