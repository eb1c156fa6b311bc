#!/usr/bin/env bash
# Sanitizer and fuzz runs (presets asan, tsan, fuzz of CMakePresets.json).
# Installs what is missing, then:
#   build-asan  (gcc, AddressSanitizer + UBSan): the whole test suite, with the
#               controls that prove the instrumentation is live;
#   build-tsan  (gcc, ThreadSanitizer): the whole test suite, the load test
#               and the race control among it;
#   build-fuzz  (clang, libFuzzer + ASan + UBSan): every fuzz target for a
#               bounded time, all at once, starting from its seed corpus.
# Fails on any test failure or fuzz finding. KESTROVA_FUZZ_SECONDS sets the
# time per fuzz target (default 60). docs/reliability.md has the long runs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KESTROVA_JOBS:-$(nproc)}  # KESTROVA_JOBS caps the parallel jobs on a shared machine
fuzz_seconds=${KESTROVA_FUZZ_SECONDS:-60}
began=$SECONDS

scripts/install-deps.sh native fuzz

# A report of ASan or UBSan ends the program that made it (UBSan through
# -fno-sanitize-recover); ThreadSanitizer reports every race and then makes
# the program exit with status 66. Either way the test fails.
# Third-party libraries of the chart driver keep caches to the end and
# synchronise their own threads invisibly: tests/fuzz/*.supp names them.
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp
export TSAN_OPTIONS=suppressions=$PWD/tests/fuzz/tsan.supp

scripts/build-presets.sh asan tsan fuzz

status=0
for preset in asan tsan; do
  dir=build-$preset
  echo "== tests of preset $preset"
  # Without its controls a build could have lost the sanitizers unnoticed.
  controls=$(ctest --test-dir "$dir" -N -R '^sanitizer_control_' | grep -c 'sanitizer_control_' || true)
  if [ "$controls" -eq 0 ]; then
    echo "$dir has no sanitizer control: it is not a sanitizer build"
    status=1
  fi
  if ctest --preset "$preset" -j "$jobs" >"$dir/ctest.log" 2>&1; then
    grep -E "tests passed" "$dir/ctest.log"
  else
    status=1
    ctest --preset "$preset" --rerun-failed || true
    grep -E -A 1000 "tests passed" "$dir/ctest.log"
  fi
done

# The fuzz targets run side by side, each on a fresh copy of its seed corpus;
# what a run finds stays in build-fuzz/fuzz-run/NAME (crash-*, timeout-*).
# libFuzzer gives each kept input less of the run the longer it takes
# (-entropic_scale_per_exec_time), so that the few slow inputs, long bar
# counts, do not take most of the executions.
echo "== fuzzing, ${fuzz_seconds} s per target"
run=build-fuzz/fuzz-run
rm -rf "$run"
pids=()
names=()
for exe in build-fuzz/tests/fuzz/kestrova_fuzz_*; do
  name=${exe##*/kestrova_fuzz_}
  mkdir -p "$run/$name/corpus"
  cp tests/fuzz/corpus/"$name"/* "$run/$name/corpus/"
  dict=()
  [ -f tests/fuzz/"$name".dict ] && dict=(-dict=tests/fuzz/"$name".dict)
  "$exe" "$run/$name/corpus" "${dict[@]}" -max_total_time="$fuzz_seconds" -timeout=60 -rss_limit_mb=4096 \
    -entropic_scale_per_exec_time=1 -print_final_stats=1 -artifact_prefix="$run/$name/" >"$run/$name/fuzz.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
[ ${#names[@]} -gt 0 ] || { echo "no fuzz targets built"; exit 1; }
for i in "${!pids[@]}"; do
  name=${names[$i]}
  log=$run/$name/fuzz.log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $name: ${runs:-?} executions, no findings"
  else
    status=1
    echo "fuzz $name: FINDING (log $log)"
    grep -E -A 30 "ERROR|runtime error|deadly signal|==[0-9]+==" "$log" | head -n 60 || tail -n 40 "$log"
    ls "$run/$name"/crash-* "$run/$name"/timeout-* "$run/$name"/oom-* 2>/dev/null || true
  fi
done

echo "== reliability runs took $((SECONDS - began)) s"
exit $status
