#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz and
# runs each on its seed corpus from tests/fuzz/corpus.
#   scripts/fuzz.sh [SECONDS]   the long run: SECONDS per target (default 300)
#   scripts/fuzz.sh --ci        a few seconds per target, two at a time
# FUZZ_JOBS=N runs N targets at a time.
# New inputs go to build-fuzz/fuzz-corpus/<target> (the seeds stay as they
# are); a crash leaves its input in build-fuzz/fuzz-artifacts and fails the
# run. Keep a crash's input in tests/fuzz/corpus/<target> once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=300 parallel=1
if [ "${1:-}" = "--ci" ]; then
  seconds=8
  parallel=2
elif [ -n "${1:-}" ]; then
  seconds=$1
fi
parallel=${FUZZ_JOBS:-$parallel}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, fuzz targets skipped"
  exit 0
fi
build=$root/build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNORVX_FUZZ=ON -DNORVX_TESTS=OFF -DNORVX_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_all >/dev/null
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"

run_one() {
  local t=$1 work=$build/fuzz-corpus/$1
  mkdir -p "$work"
  # Paths are absolute: the targets work in a scratch directory of their own.
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$t-" \
      "$work" "$root/tests/fuzz/corpus/$t" >"$build/fuzz-logs/$t.log" 2>&1; then
    status=ok
  else
    status=FAILED
  fi
  local runs cov
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-logs/$t.log")
  cov=$(grep -o 'cov: [0-9]*' "$build/fuzz-logs/$t.log" | tail -n 1 | cut -d' ' -f2)
  printf '%-16s %s  runs %s  coverage %s edges  corpus %s\n' "$t" "$status" "${runs:-0}" \
    "${cov:-0}" "$(ls "$work" | wc -l)"
  [ "$status" = ok ] || { tail -n 40 "$build/fuzz-logs/$t.log"; return 1; }
}
export -f run_one
export build root seconds

targets=$(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//')
echo "fuzz: $seconds s per target"
echo "$targets" | xargs -P "$parallel" -I{} bash -c 'run_one {}'
