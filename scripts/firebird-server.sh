#!/usr/bin/env bash
# Makes the Firebird server program available to the tests without
# installing Debian's server package (whose scripts expect a service
# manager and start a server for the machine): unpacks the package of the
# installed engine's version into a folder of its own, by default
# ~/.cache/zelk-firebird-server (ZELK_FIREBIRD_SERVER_DIR overrides it),
# and prints the path of the program. The tests start their own server
# from it, on a loopback port, with a configuration of their own.
set -euo pipefail
folder="${ZELK_FIREBIRD_SERVER_DIR:-$HOME/.cache/zelk-firebird-server}"
version="$(dpkg-query -W -f='${Version}' firebird3.0-server-core)"
program="$folder/usr/sbin/firebird"
if [ -x "$program" ] && [ "$(cat "$folder/version" 2>/dev/null)" = "$version" ]; then
  echo "$program"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The package lists may be missing on a fresh machine.
(cd "$work" && apt-get download -q "firebird3.0-server=$version" >/dev/null 2>&1) ||
  { $sudo apt-get update -q >/dev/null && (cd "$work" && apt-get download -q "firebird3.0-server=$version" >/dev/null 2>&1); }
rm -rf "$folder.partial"
mkdir -p "$folder.partial"
dpkg-deb -x "$work"/firebird3.0-server_*.deb "$folder.partial"
echo "$version" > "$folder.partial/version"
rm -rf "$folder"
mv "$folder.partial" "$folder"
echo "$program"
