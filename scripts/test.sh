#!/usr/bin/env bash
# Sets up, builds and runs every test; the build is the preset "ci", where a compiler warning fails
# it. With --sanitize, under the address and undefined-behaviour sanitizers with leak detection on
# (the asan preset; known leaks of system libraries are in scripts/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=ci
case "${1:-}" in
    "") ;;
    --sanitize) preset=asan ;;
    *) echo "usage: bash scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
bash scripts/build.sh "$preset"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset" -j "$(nproc)"
