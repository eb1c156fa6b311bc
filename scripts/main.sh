#!/usr/bin/env bash
# Installs what is missing, builds the kestrova tool and runs its main job:
# the latest currency strengths from the built-in daily prices, and a chart
# of the last year.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native -j "${KESTROVA_JOBS:-$(nproc)}" --target kestrova_tool >/dev/null
build/tools/kestrova strength --plot build/kestrova-strength.png
