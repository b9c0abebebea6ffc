#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and
# the machine lacks.
set -euo pipefail
need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }
for p in cmake g++ make libgtest-dev libbenchmark-dev python3 python3-pyte faketime; do
  have "$p" || need+=("$p")
done
# The install test checks the manual pages with groff.
have groff-base || need+=(groff-base)
# Benchmarks measure peak memory with GNU time, a process's own processor
# time with perf.
have time || need+=(time)
have linux-perf || need+=(linux-perf)
# Fault and fuzz tests: strace injects write errors; clang builds the fuzzers.
for p in strace clang libclang-rt-14-dev; do
  have "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "Installing: ${need[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi

# The end-to-end tests read JAM message bases back with an independent reader
# (tests/jam-reader, an npm package run by Node.js).
node_need=()
command -v node >/dev/null 2>&1 || node_need+=(nodejs)
command -v npm >/dev/null 2>&1 || node_need+=(npm)
if [ ${#node_need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "Installing: ${node_need[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${node_need[@]}"
fi
jam_reader="$(cd "$(dirname "$0")/.." && pwd)/tests/jam-reader"
if [ ! -d "$jam_reader/node_modules" ]; then
  (cd "$jam_reader" && npm ci --no-audit --no-fund --loglevel=error)
fi
