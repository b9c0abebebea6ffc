#!/usr/bin/env bash
# Builds the door, the poster, the editor and the languages (build-demo,
# without the tests and msgform, so nothing beyond the compiler and cmake is
# needed) and starts a local
# session in a ready demo directory (demo/run); a NORVX.CFG edited there
# is kept.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup-deps.sh --demo
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVX_TESTS=OFF -DNORVX_BENCH=OFF -DNORVX_MSGFORM=OFF >/dev/null
cmake --build build-demo -j"$(nproc)" --target norvx norvxmsg parlex languages
run="$root/demo/run"
mkdir -p "$run"
for f in NORVX.CFG GOODUSER.TXT REMIND.DAT; do
  [ -e "$run/$f" ] || cp "demo/$f" "$run/"
done
cp build-demo/languages/*.cpl build-demo/languages/*.idx "$run/"
cd "$run"
exec "$root/build-demo/door/norvx" NORVX.CFG LOCAL
