#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
packages=(gcc g++ cmake ninja-build ccache lld pkg-config python3
  qt6-base-dev qt6-base-dev-tools libgl-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libgtest-dev libgmock-dev googletest libbenchmark-dev libxml2-utils
  fonts-dejavu-core poppler-utils libzip-dev libfreexl-dev libjemalloc-dev python3-openpyxl python3-xlwt)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The Firebird server program of the server tests, unpacked beside (no
# service is installed or started).
"$(dirname "$0")/firebird-server.sh" >/dev/null
