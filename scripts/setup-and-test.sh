#!/usr/bin/env bash
# Installs what is missing on a Debian machine, builds everything under
# AddressSanitizer + UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/build-config.sh
source "$here/scripts/build-config.sh"
"$here/scripts/install-deps.sh"
zelk_configure
cmake --build "$zelk_build" -j "$(nproc)"
cd "$zelk_build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
