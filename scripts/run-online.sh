#!/usr/bin/env bash
# Starts the live display program online. When it has not been built yet,
# the set-up script builds everything first (and runs the tests) in its
# build folder (ZELK_BUILD_DIR, scripts/build-config.sh). Leak detection is
# off: a leak report at exit would change its exit status. The program
# reads no command line; a termination request (SIGTERM) closes its window
# the normal way.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/build-config.sh
source "$here/scripts/build-config.sh"
zelk_require_display "$0"
program="$zelk_build/src/online/qt/online"
if [ ! -x "$program" ]; then
  "$here/scripts/setup-and-test.sh"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec "$program"
