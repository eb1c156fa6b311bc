#!/usr/bin/env bash
# Installs what is missing, builds every target (native library, tools and
# tests; the 32-bit and the 64-bit Kestrova.dll with their Windows tests) and
# runs every test, native and under wine; then builds and checks the release
# bundles, and runs the sanitizer builds and the bounded fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh all

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  echo "== configure and build $dir"
  cmake -S . -B "$dir" "$@" >/dev/null
  if ! cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1; then
    tail -n 60 "$dir/build.log"
    exit 1
  fi
  grep -E "warning:" "$dir/build.log" || true
}

# The native tree's simulated-terminal tests run the MQL programs under wine
# against the two DLLs built next.
build build -DKESTROVA_TERMINAL_DLL32="$PWD/build-w32/src/Kestrova.dll" \
            -DKESTROVA_TERMINAL_DLL64="$PWD/build-w64/src/Kestrova.dll"
build build-w32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
build build-w64 -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake

status=0
for dir in build build-w32 build-w64; do
  echo "== tests in $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900 || status=1
done

echo "== release bundles from these builds, with their checks"
bash scripts/bundle.sh --from build build-w32 build-w64 || status=1

echo "== sanitizer builds, the load test under ThreadSanitizer, bounded fuzzing"
bash scripts/reliability.sh || status=1
exit $status
