#!/bin/bash
# The spectral goals of docs/performance.md in one run: each build (and,
# for a build of this tree, each instruction set forced with KESTROVA_SIMD)
# in turn, ROUNDS rounds interleaved so that the machine's other load falls
# on all alike, pinned to one processor. Prints one line per round and
# variant: the warm and cold raw layer, the cold smoothing (times faster
# than direct), the rolling raw history per window (BM_RollingRaw750: ms and
# times faster than ten direct smoothings; the tool: s for 300 windows) and
# the tool's ND history on one thread (s).
#
#   bash bench/goals.sh CPU ROUNDS VARIANT...
#   VARIANT: BUILD_DIR[:LEVEL], e.g. build:avx512 build:avx2 old-build
#   bash bench/goals.sh 9 3 build-before build:avx512 build:avx2 build:sse2
set -euo pipefail
cpu=$1 rounds=$2
shift 2
seconds() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N); awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'; }
for ((r = 1; r <= rounds; ++r)); do
  for variant in "$@"; do
    dir=${variant%%:*} level=
    [[ $variant == *:* ]] && level=${variant#*:}
    run() { if [[ -n $level ]]; then env KESTROVA_SIMD="$level" taskset -c "$cpu" "$@"; else taskset -c "$cpu" "$@"; fi; }
    spectral=$(run "$dir/bench/kestrova_bench" --benchmark_filter='BM_RawLayer750|BM_Smoothing750/cold:1|BM_RollingRaw750' 2>/dev/null |
      awk '/^BM_/ { for (i = 1; i <= NF; ++i) if ($i ~ /^(times_faster|median_ms|median_us|peak_gflops|per_window_ms)=/) printf "%s:%s ", $1, $i }' |
      sed -E 's#BM_RawLayer750/cold:0/manual_time:#raw-warm-#g; s#BM_RawLayer750/cold:1/manual_time:#raw-cold-#g; s#BM_Smoothing750/cold:1/manual_time:#smooth-cold-#g; s#BM_RollingRaw750/iterations:5/manual_time:#rolling-bench-#g')
    rolling=$(seconds run "$dir/tools/kestrova" raw --count 750 --last 300 --threads 1 -q -o /dev/null)
    nd=$(seconds run "$dir/tools/kestrova" nd --count 750 --threads 1 -q -o /dev/null)
    echo "round $r $variant: $spectral rolling-raw-300-windows-s:$rolling nd-1-thread-s:$nd"
  done
done
