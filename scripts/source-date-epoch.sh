#!/usr/bin/env bash
# Prints the time every file of the bundles carries, as seconds since 1970:
# SOURCE_DATE_EPOCH when it is set, otherwise the time of the last commit.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}"
