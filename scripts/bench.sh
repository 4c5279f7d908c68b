#!/usr/bin/env bash
# Builds and runs every benchmark; extra arguments go to each (e.g. --benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The report benchmark's baseline converts the same rows with LibreOffice: for the benchmarks only.
if ! command -v soffice >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libreoffice-calc-nogui
fi
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
for b in build/bin/bench_*; do
    "$b" "$@"
done
