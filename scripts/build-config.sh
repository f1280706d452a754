#!/usr/bin/env bash
# The build folders and options the scripts share (sourced by them).
# The tests: ZELK_BUILD_DIR names their folder, by default build/ in the
# source tree; a Debug build under AddressSanitizer and
# UndefinedBehaviorSanitizer with Ninja.
# The programs a user starts: ZELK_PROGRAM_BUILD_DIR, by default
# build-programs/; optimised, without sanitizers, tests or benchmarks.
zelk_source="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
zelk_build="${ZELK_BUILD_DIR:-$zelk_source/build}"
zelk_program_build="${ZELK_PROGRAM_BUILD_DIR:-$zelk_source/build-programs}"
# The compiler cache of every clone (see the README).
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zelk-ccache}"

zelk_configure() {
  cmake -S "$zelk_source" -B "$zelk_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELK_SANITIZE=ON
}

# Builds just the program target named (and what it needs) in the
# programs' folder.
zelk_build_program() {
  cmake -S "$zelk_source" -B "$zelk_program_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZELK_SANITIZE=OFF -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=OFF
  cmake --build "$zelk_program_build" --target "$1" -j "$(nproc)"
}

# Stops a start script that has no display to show its window on, saying
# in one line how to run it without one (the command line given).
zelk_require_display() {
  if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: run $1 on a desktop, or without one as: QT_QPA_PLATFORM=offscreen $*" >&2
    exit 1
  fi
}
