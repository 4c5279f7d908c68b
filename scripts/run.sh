#!/usr/bin/env bash
# Sets up, builds, creates the demo database when it is missing, and runs the host program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
demo="${TARVO_DEMO_DB:-build/demo/tarvo-demo.db}"
mkdir -p "$(dirname "$demo")"
host=build/bin/tarvo-host
if [ ! -s "$demo" ]; then
    "$host" --db "$demo" --init-demo
fi
exec "$host" --db "$demo" "$@"
