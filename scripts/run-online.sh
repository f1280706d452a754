#!/usr/bin/env bash
# Starts the live display program online with the arguments given
# ("--quit-after MS" closes it after MS milliseconds), after installing what
# is missing and building just the program, optimised and without the
# tests' sanitizers, in the programs' build folder (ZELK_PROGRAM_BUILD_DIR,
# see scripts/build-config.sh). A termination request (SIGTERM) closes its
# window the normal way.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/build-config.sh
source "$here/scripts/build-config.sh"
zelk_require_display "$0" --quit-after 3000
"$here/scripts/install-deps.sh"
zelk_build_program online
exec "$zelk_program_build/src/online/qt/online" "$@"
