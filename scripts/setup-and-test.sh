#!/usr/bin/env bash
# Installs what is missing on a Debian machine, builds everything under
# AddressSanitizer + UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/install-deps.sh
"$here/scripts/install-deps.sh"
build="${ZELK_BUILD_DIR:-$here/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zelk-ccache}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELK_SANITIZE=ON
cmake --build "$build" -j "$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
