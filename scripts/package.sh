#!/usr/bin/env bash
# Builds the Debian package norvex_VERSION_ARCH.deb in build-package/
# (a Release build without the tests) and prints its path:
#   scripts/package.sh && sudo apt install ./build-package/norvex_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup-deps.sh --build
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DNORVX_TESTS=OFF -DNORVX_BENCH=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack >/dev/null)
ls "$root"/build-package/norvex_*.deb
