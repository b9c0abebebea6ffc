#!/usr/bin/env bash
# Installs from Debian's packages what the machine lacks:
#   scripts/setup-deps.sh          everything the build and the tests need
#   scripts/setup-deps.sh --build  only what building the programs needs
#   scripts/setup-deps.sh --demo   only the compiler and cmake (no msgform)
set -euo pipefail
mode=${1:-all}
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }
install_missing() {
  local need=()
  for p in "$@"; do have "$p" || need+=("$p"); done
  [ ${#need[@]} -eq 0 ] && return 0
  echo "Installing: ${need[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
}

install_missing cmake g++ make
[ "$mode" = --demo ] && exit 0
# msgform writes ENiGMA½'s message database, which is SQLite; the package's
# dependencies are found by dpkg-shlibdeps.
install_missing libsqlite3-dev dpkg-dev
[ "$mode" = --build ] && exit 0

# Unit and screen tests; the install test checks the manual pages with groff
# and the poster's units with systemd-analyze.
install_missing libgtest-dev libbenchmark-dev python3 python3-pyte faketime groff-base
command -v systemd-analyze >/dev/null 2>&1 || install_missing systemd
# Fault and fuzz tests: strace injects write errors; clang builds the
# fuzzers, with the sanitizer runtime of the clang that is installed.
install_missing strace
# Benchmarks measure peak memory with GNU time, a process's own processor
# time with perf.
install_missing time linux-perf
command -v clang >/dev/null 2>&1 || install_missing clang
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
install_missing "libclang-rt-${clang_major}-dev"

# The end-to-end tests read JAM message bases back with an independent reader
# (tests/jam-reader, an npm package run by Node.js).
# (node and npm may come from elsewhere than Debian: asked for as commands.)
command -v node >/dev/null 2>&1 || install_missing nodejs
command -v npm >/dev/null 2>&1 || install_missing npm
jam_reader="$(cd "$(dirname "$0")/.." && pwd)/tests/jam-reader"
if [ ! -e "$jam_reader/node_modules" ]; then
  (cd "$jam_reader" && npm ci --no-audit --no-fund --loglevel=error)
fi
