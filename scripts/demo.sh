#!/usr/bin/env bash
# Builds the door and its languages and starts a local session in a ready
# demo directory (demo/run); a NORVX.CFG edited there is kept.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target norvx norvxmsg parlex msgform languages
run="$root/demo/run"
mkdir -p "$run"
for f in NORVX.CFG GOODUSER.TXT REMIND.DAT; do
  [ -e "$run/$f" ] || cp "demo/$f" "$run/"
done
cp build/languages/*.cpl build/languages/*.idx "$run/"
cd "$run"
exec "$root/build/door/norvx" NORVX.CFG LOCAL
