#!/usr/bin/env bash
# Runs an MQL4 or MQL5 program of the kit in the simulated terminal
# (tools/terminal/README.md), building what it needs on first use:
#   scripts/mql-terminal.sh run PROGRAM --history DIR [--chart SYMBOL] [--period D1]
#                           [--set NAME=VALUE]... [--files DIR] [--native] [-o FILE] [harness options]
# A .mq4 program runs in the 32-bit harness under wine with the 32-bit
# Kestrova.dll, a .mq5 one in the 64-bit harness with the 64-bit DLL;
# --native runs it against libkestrova.so; --files DIR is the terminal's
# files folder (else a temporary one). Exit status: 0 ran to the end;
# 3 translation, 4 compile error (with the MQL file and line), 5 a DLL or
# export missing, 6 the program failed, 7 crashed, 2 bad arguments.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ] || [ "$1" != run ]; then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
shift
program=$1; shift
platform=""
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --native) platform=native ;;
    *) args+=("$1") ;;
  esac
  shift
done
case $program in
  *.mq4) [ -n "$platform" ] || platform=w32 ;;
  *.mq5) [ -n "$platform" ] || platform=w64 ;;
  *) echo "mql-terminal: $program: expected a .mq4 or .mq5 program" >&2; exit 2 ;;
esac

out=$repo/build-terminal
if [ "$platform" = native ]; then
  "$repo/scripts/install-deps.sh" native
else
  "$repo/scripts/install-deps.sh" all
fi
configure() {  # configure DIR [cmake options...]: once, quietly
  local dir=$1; shift
  [ -f "$dir/CMakeCache.txt" ] || cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >"$out/configure.log" 2>&1 ||
    { tail -n 30 "$out/configure.log" >&2; exit 2; }
}
compile() {  # compile DIR TARGET...
  local dir=$1; shift
  cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target "$@" >"$dir/terminal-build.log" 2>&1 ||
    { tail -n 30 "$dir/terminal-build.log" >&2; exit 2; }
}
mkdir -p "$out"
echo "mql-terminal: building the library and the tools (once)" >&2
configure "$out/native"
compile "$out/native" kestrova kestrova_terminal_files kestrova_import_lengths
case $platform in
  native) dll=$out/native/src/libkestrova.so ;;
  w32) configure "$out/w32" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/i686-w64-mingw32.cmake"
       compile "$out/w32" kestrova; dll=$out/w32/src/Kestrova.dll ;;
  w64) configure "$out/w64" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/x86_64-w64-mingw32.cmake"
       compile "$out/w64" kestrova; dll=$out/w64/src/Kestrova.dll ;;
esac

exec python3 "$repo/tools/terminal/terminal.py" run "$program" --platform "$platform" \
  --cache "$out/cache" --root "$repo" --header "Kestrova.dll=$repo/include/kestrova.h" \
  --lengths "Kestrova.dll=$out/native/generated/kestrova_import_lengths.txt" \
  --history-tool "$out/native/tools/terminal/kestrova_terminal_files" --dll "Kestrova.dll=$dll" "${args[@]}"
