#!/usr/bin/env bash
# Starts the design manager with the arguments given ("--quit-after MS"
# closes it after MS milliseconds), after installing what is missing and
# building it in the set-up script's build folder (ZELK_BUILD_DIR) with its
# options. Leak detection is off, as in the tests: the database engine that
# the program loads makes LeakSanitizer fail at exit.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/build-config.sh
source "$here/scripts/build-config.sh"
zelk_require_display "$0" --quit-after 3000
"$here/scripts/install-deps.sh"
zelk_configure
cmake --build "$zelk_build" --target zelk -j "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec "$zelk_build/src/manager/qt/zelk" "$@"
