#!/usr/bin/env bash
# Regenerates the README's pictures (docs/pictures/*.svg) from the door's and
# parlex's real screens: builds, then runs scripts/pictures.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target norvx parlex languages
NORVX_BUILD_DIR="$root/build" /usr/bin/python3 scripts/pictures.py "$root/docs/pictures"
