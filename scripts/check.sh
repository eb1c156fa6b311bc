#!/usr/bin/env bash
# Installs what is missing, builds every target (native library, tools and
# tests; the 32-bit and the 64-bit Kestrova.dll with their Windows tests) and
# runs every test, native and under wine (presets native, w32, w64 of
# CMakePresets.json) and the Python package's tests; then builds and checks
# the release bundles, checks that clean builds elsewhere give the bundle's
# DLLs byte for byte, and runs the sanitizer builds and the bounded fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KESTROVA_JOBS:-$(nproc)}  # KESTROVA_JOBS caps the parallel jobs on a shared machine

scripts/install-deps.sh all

# The native tree's simulated-terminal tests run the MQL programs under wine
# against the two DLLs built next; the cache keeps their paths when the
# preset configures the tree again.
cmake --preset native -DKESTROVA_TERMINAL_DLL32="$PWD/build-w32/src/Kestrova.dll" \
      -DKESTROVA_TERMINAL_DLL64="$PWD/build-w64/src/Kestrova.dll" >/dev/null
scripts/build-presets.sh native w32 w64

status=0
for preset in native w32 w64; do
  echo "== tests of preset $preset"
  ctest --preset "$preset" -j "$jobs" || status=1
done

echo "== the Python package: installed as docs/python.md says, then its tests"
scripts/python-package.sh test build || status=1

echo "== release bundles from these builds, with their checks"
bash scripts/bundle.sh --from build build-w32 build-w64 || status=1

echo "== the bundle's DLLs against clean builds elsewhere"
bash scripts/reproducible.sh --dlls dist/Kestrova-*-windows.zip || status=1

echo "== sanitizer builds, the load test under ThreadSanitizer, bounded fuzzing"
bash scripts/reliability.sh || status=1
exit $status
