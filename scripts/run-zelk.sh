#!/usr/bin/env bash
# Starts the design manager.
set -euo pipefail
echo "The design manager (zelk) does not exist yet." >&2
exit 1
