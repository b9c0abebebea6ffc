#!/usr/bin/env bash
# Builds the project, runs every benchmark in bench/ (the C++ ones and the
# Python ones that drive the test programs through pseudo-terminals)
# and prints their figures. Exits non-zero when a figure is over its limit.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup-deps.sh || exit 1
build="${NORVX_BUILD_DIR:-$root/build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
log="$build/bench-build.log"
echo "Building in $build ..."
if ! cmake --build "$build" -j"${NORVX_JOBS:-$(nproc)}" >"$log" 2>&1; then
  tail -n 40 "$log"
  exit 1
fi
export NORVX_BUILD_DIR="$build"

status=0
for b in bench/*.py; do
  echo "== $(basename "$b")"
  /usr/bin/python3 "$b" || status=1
done
for b in bench/*.cpp; do
  [ -e "$b" ] || continue
  name="bench_$(basename "$b" .cpp)"
  echo "== $name"
  "$build/bench/$name" || status=1
done
exit $status
