#!/usr/bin/env bash
# Builds the door and starts a local session in a ready demo directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target norvx norvxmsg parlex languages
run="$root/demo/run"
mkdir -p "$run"
cp -n demo/NORVX.CFG "$run/" 2>/dev/null || true
[ -f demo/GOODUSER.TXT ] && cp -n demo/GOODUSER.TXT "$run/" || true
cp build/languages/*.cpl build/languages/*.idx "$run/" 2>/dev/null || true
cd "$run"
exec "$root/build/door/norvx" NORVX.CFG LOCAL
