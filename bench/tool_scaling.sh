#!/bin/bash
# The tool's rolling history on 1, 2, 4, 8 ... threads: each thread count run
# ROUNDS times, the counts interleaved round by round so that the machine's
# other load falls on all of them alike; prints each count's median, spread
# (min ... max) and speed-up and efficiency against the 1-thread median.
#
#   bash bench/tool_scaling.sh [TOOL] [ROUNDS] [THREADS...] -- [TOOL ARGUMENTS]
#   bash bench/tool_scaling.sh build/tools/kestrova 7 1 2 4 8 15 -- nd --count 750
#   bash bench/tool_scaling.sh build/tools/kestrova 9 1 15 -- nd --count 750 --last 300
set -euo pipefail
tool=${1:-build/tools/kestrova}
rounds=${2:-5}
shift $(( $# < 2 ? $# : 2 ))
threads=()
while (( $# )) && [[ $1 != -- ]]; do threads+=("$1"); shift; done
(( $# )) && shift
(( ${#threads[@]} )) || threads=(1 2 4 8 "$(nproc)")
args=("$@")
(( ${#args[@]} )) || args=(nd --count 750)

declare -A times
for (( r = 0; r < rounds; ++r )); do
  for t in "${threads[@]}"; do
    start=$(date +%s.%N)
    "$tool" "${args[@]}" --threads "$t" -q -o /dev/null
    end=$(date +%s.%N)
    times[$t]+="$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}') "
  done
done

echo "${args[*]}: $rounds rounds, load average now $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%8s %9s %19s %9s %11s\n' threads median "min ... max" speed-up efficiency
base=
for t in "${threads[@]}"; do
  read -r median low high < <(tr ' ' '\n' <<<"${times[$t]}" | grep . | sort -g |
    awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR]}')
  base=${base:-$median}
  awk -v t="$t" -v m="$median" -v lo="$low" -v hi="$high" -v b="$base" \
    'BEGIN {printf "%8d %8.3fs %8.3f ... %6.3f %8.2fx %10.0f%%\n", t, m, lo, hi, b / m, 100 * b / m / t}'
done
