#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, address and undefined-behaviour
# sanitizers, in build-fuzz/) and runs each for a number of runs on a number of workers. Each
# target's corpus grows in build-fuzz/corpus/<target>/ from the seeds in tests/fuzz/seeds/<target>/;
# a finding is written to build-fuzz/findings/ and ends that target's run with exit code 1.
#
#   bash scripts/fuzz.sh [--runs N] [--workers N] [--build-only | --no-build] [TARGET...]
#
# Defaults: 10000000 runs, 6 workers, every target.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=10000000
workers=6
build_only=0
build=1
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --workers) workers="$2"; shift 2 ;;
        --build-only) build_only=1; shift ;;
        --no-build) build=0; shift ;;
        -*) echo "usage: bash scripts/fuzz.sh [--runs N] [--workers N] [--build-only | --no-build] [TARGET...]" >&2
            exit 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(json_campos_fuzz route_returns_fuzz soap_answer_fuzz http_answer_fuzz
                                     peer_script_fuzz peer_request_fuzz)

if [ "$build" -eq 1 ]; then
    bash scripts/setup.sh --fuzz
    # Tools run during the build (the SOAP code generator) are built with the sanitizers too.
    export ASAN_OPTIONS=detect_leaks=0
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$workers"
fi
[ "$build_only" -eq 0 ] || exit 0

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
root="$PWD"
cd build-fuzz
mkdir -p findings logs
status=0
for t in "${targets[@]}"; do
    mkdir -p "corpus/$t"
    seeds=()
    [ -d "$root/tests/fuzz/seeds/$t" ] && seeds=("$root/tests/fuzz/seeds/$t")
    echo "fuzz: $t, $runs runs on $workers workers"
    rm -f fuzz-*.log
    # Each worker runs its share of the runs (its log is fuzz-<worker>.log); the corpus is shared.
    if ! "bin/$t" -runs=$(( (runs + workers - 1) / workers )) -jobs="$workers" -workers="$workers" \
            -max_len=65536 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
            -artifact_prefix="findings/$t-" "corpus/$t" "${seeds[@]}" > "logs/$t.log" 2>&1; then
        echo "fuzz: $t found a fault: see build-fuzz/logs/$t*.log and build-fuzz/findings/" >&2
        status=1
    fi
    for f in fuzz-*.log; do [ -e "$f" ] && mv "$f" "logs/$t-$f"; done
    grep -h "stat::number_of_executed_units" logs/"$t"-fuzz-*.log 2>/dev/null \
        | awk -v t="$t" '{n += $2} END {print "fuzz: " t ": " n " runs"}'
done
exit "$status"
