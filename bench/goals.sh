#!/bin/bash
# The spectral goals of docs/performance.md in one run: each build (and,
# for a build of this tree, each instruction set forced with KESTROVA_SIMD)
# in turn, ROUNDS rounds interleaved so that the machine's other load falls
# on all alike, pinned to one processor.
#
#   bash bench/goals.sh CPU ROUNDS VARIANT...
#   VARIANT: BUILD_DIR[:LEVEL], e.g. build:avx512 build:avx2 old-build
#   bash bench/goals.sh 9 3 build-before build:avx512 build:avx2 build:sse2
#
# Per round and variant: the raw layer mode 1 at 750 warm and cold,
# GetSmoothing mode 1 at 750 warm and cold, and the rolling raw layer per
# window (BM_RollingRaw750, against ten direct smoothings), each as
#   time              the benchmark's median call;
#   xlevel            times faster than the direct evaluation measured by the
#                     same variant (the benchmark's times_faster: its direct
#                     cosines run at that variant's level);
#   xref              times faster than the direct evaluation measured by the
#                     first variant in the same round, one reference for all;
#   speed-up          the first variant's time over this one's;
# then the tool's rolling raw history (300 windows) and ND history on one
# thread, in seconds. The summary at the end gives each figure's range over
# the rounds. Make the first variant the build to compare with.
set -euo pipefail
cpu=$1 rounds=$2
shift 2
(($# > 0)) || { echo "usage: goals.sh CPU ROUNDS BUILD_DIR[:LEVEL]..." >&2; exit 2; }
records=$(mktemp)
trap 'rm -f "$records"' EXIT
seconds() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N); awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'; }
for ((r = 1; r <= rounds; ++r)); do
  for variant in "$@"; do
    dir=${variant%%:*} level=
    [[ $variant == *:* ]] && level=${variant#*:}
    run() { if [[ -n $level ]]; then env KESTROVA_SIMD="$level" taskset -c "$cpu" "$@"; else taskset -c "$cpu" "$@"; fi; }
    # One record per benchmark: round, variant, measure, time (ms), direct (ms).
    run "$dir/bench/kestrova_bench" --benchmark_filter='BM_RawLayer750|BM_Smoothing750|BM_RollingRaw750' 2>/dev/null |
      awk -v r="$r" -v v="$variant" '
        /^BM_((RawLayer|Smoothing)750\/cold:[01]|RollingRaw750)/ {
          name = $1 ~ /Rolling/ ? "rolling-bench" : ($1 ~ /RawLayer/ ? "raw" : "smooth") ($1 ~ /cold:1/ ? "-cold" : "-warm")
          t = d = ""
          for (i = 2; i <= NF; ++i) {
            if ($i ~ /^(median_ms|per_window_ms)=/) t = substr($i, index($i, "=") + 1)
            if ($i ~ /^median_us=/) t = substr($i, 11) / 1000
            if ($i ~ /^direct_ms=/) d = substr($i, 11)
          }
          print r, v, name, t, d
        }' >>"$records"
    echo "$r $variant rolling-raw-300-windows-s $(seconds run "$dir/tools/kestrova" raw --count 750 --last 300 --threads 1 -q -o /dev/null) 0" >>"$records"
    echo "$r $variant nd-1-thread-s $(seconds run "$dir/tools/kestrova" nd --count 750 --threads 1 -q -o /dev/null) 0" >>"$records"
    awk -v r="$r" -v v="$variant" '$1 == r && $2 == v { printf "%s%s:%s", (n++ ? " " : "round " r " " v ": "), $3, $4 } END { print "" }' "$records"
  done
done
# The first variant of each round is the reference of that round.
awk -v first="$1" '
  function fmt(x, unit) { return unit == "ms" && x < 1 ? sprintf("%.1f us", x * 1000) : sprintf("%.3f %s", x, unit) }
  function range(lo, hi, f) { return sprintf(f, lo) (sprintf(f, lo) == sprintf(f, hi) ? "" : "-" sprintf(f, hi)) }
  function keep(key, x) {
    if (!(key in lo) || x < lo[key]) lo[key] = x
    if (!(key in hi) || x > hi[key]) hi[key] = x
  }
  { time[$1, $2, $3] = $4; direct[$1, $2, $3] = $5; if (!($2 in seen)) { seen[$2] = 1; order[++variants] = $2 }
    if (!($3 in mseen)) { mseen[$3] = 1; measures[++nm] = $3 } }
  END {
    for (k in time) {
      split(k, p, SUBSEP); r = p[1]; v = p[2]; m = p[3]; t = time[k]
      keep(v SUBSEP m SUBSEP "t", t)
      if (m ~ /^(raw|smooth|rolling-bench)/) keep(v SUBSEP m SUBSEP "xlevel", direct[k] / t)
      # A measure the first build lacks (an older benchmark) has no reference.
      if (!((r, first, m) in time)) continue
      if (m ~ /^(raw|smooth|rolling-bench)/) keep(v SUBSEP m SUBSEP "xref", direct[r, first, m] / t)
      keep(v SUBSEP m SUBSEP "speedup", time[r, first, m] / t)
    }
    print ""
    print "summary (ranges over the rounds; reference and before: " first ")"
    printf "%-28s %-26s %-22s %-10s %-10s %s\n", "variant", "measure", "time", "xlevel", "xref", "speed-up"
    for (i = 1; i <= variants; ++i)
      for (j = 1; j <= nm; ++j) {
        v = order[i]; m = measures[j]; b = v SUBSEP m SUBSEP
        if (!((b "t") in lo)) continue
        unit = m ~ /-s$/ ? "s" : "ms"
        t = fmt(lo[b "t"], unit); if (fmt(hi[b "t"], unit) != t) t = t " - " fmt(hi[b "t"], unit)
        xl = (b "xlevel") in lo ? range(lo[b "xlevel"], hi[b "xlevel"], "%.0f") : ""
        xr = (b "xref") in lo ? range(lo[b "xref"], hi[b "xref"], "%.0f") : ""
        sp = (b "speedup") in lo ? range(lo[b "speedup"], hi[b "speedup"], "%.2f") : ""
        printf "%-28s %-26s %-22s %-10s %-10s %s\n", v, m, t, xl, xr, sp
      }
  }' "$records"
