#!/usr/bin/env bash
# Builds and runs every benchmark; extra arguments go to each (e.g. --benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
for b in build/bin/bench_*; do
    "$b" "$@"
done
