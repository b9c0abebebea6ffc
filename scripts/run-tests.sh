#!/usr/bin/env bash
# Builds everything and runs every test: once normally (unit and end-to-end),
# once with the unit tests under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
# The screen tests drive real terminals against a sped-up clock: give them
# fewer jobs than there are cores so none starves.
e2e_jobs=$(( jobs > 8 ? 4 : (jobs > 1 ? jobs / 2 : 1) ))
(cd build && ctest --output-on-failure -j"$jobs" -L unit)
(cd build && ctest --output-on-failure -j"$e2e_jobs" -L e2e)

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNORVX_SANITIZE=ON -DNORVX_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs" -L unit)

# Every parser of outside input under libFuzzer for a few seconds (clang;
# scripts/fuzz.sh SECONDS for the long run).
scripts/fuzz.sh --ci
