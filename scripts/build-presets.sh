#!/usr/bin/env bash
# Configures and builds presets of CMakePresets.json, one after the other:
#   scripts/build-presets.sh PRESET...
# Each build's log lands in its build folder (configure.log, build.log); a
# failure shows the log's end and stops, compiler warnings are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KESTROVA_JOBS:-$(nproc)}  # parallel jobs; KESTROVA_JOBS caps them on a shared machine

for preset in "$@"; do
  echo "== configure and build preset $preset"
  log=$(mktemp)
  if ! cmake --preset "$preset" >"$log" 2>&1; then
    tail -n 40 "$log"
    rm -f "$log"
    exit 1
  fi
  dir=$(sed -n 's/^-- Build files have been written to: //p' "$log" | tail -n 1)
  mv "$log" "$dir/configure.log"
  if ! cmake --build --preset "$preset" -j "$jobs" >"$dir/build.log" 2>&1; then
    tail -n 60 "$dir/build.log"
    exit 1
  fi
  grep -E "warning:" "$dir/build.log" || true
done
