#!/usr/bin/env bash
# Installs what is missing, builds the native library and tools, and runs the
# main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target kestrova_demo >/dev/null
build/tools/kestrova_demo
