#!/usr/bin/env bash
# Sets up, builds, creates the demo database when it is missing, and runs the host program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
demo_dir="${TARVO_DEMO_DIR:-build/demo}"
demo="$demo_dir/tarvo-demo.db"
mkdir -p "$demo_dir"
# The demo deployment's settings: a throwaway role password and a throwaway password of the demo
# user, never in the repository.
settings="$demo_dir/tarvo.ini"
throwaway() { od -An -N16 -tx1 /dev/urandom | tr -d ' \n' | tr 'a-f' 'A-F' | cut -c1-29; }
(
    umask 077
    [ -s "$settings" ] || printf 'ROLE_PASSWORD=%s\n' "$(throwaway)" > "$settings"
    grep -q '^PASSWORD=' "$settings" || printf 'PASSWORD=%s\n' "$(throwaway)" >> "$settings"
)
export TARVO_SETTINGS="$settings"
host=build/bin/tarvo-host
if [ ! -s "$demo" ]; then
    "$host" --db "$demo" --init-demo
fi
exec "$host" --db "$demo" "$@"
