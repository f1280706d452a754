#!/usr/bin/env bash
# The build folder and options the scripts share (sourced by them):
# ZELK_BUILD_DIR names the folder, by default build/ in the source tree;
# the build is a Debug build under AddressSanitizer and
# UndefinedBehaviorSanitizer with Ninja.
zelk_source="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
zelk_build="${ZELK_BUILD_DIR:-$zelk_source/build}"
# The compiler cache of every clone (see the README).
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zelk-ccache}"

zelk_configure() {
  cmake -S "$zelk_source" -B "$zelk_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELK_SANITIZE=ON
}

# Stops a start script that has no display to show its window on, saying
# in one line how to run it without one (the command line given).
zelk_require_display() {
  if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: run $1 on a desktop, or without one as: QT_QPA_PLATFORM=offscreen $*" >&2
    exit 1
  fi
}
