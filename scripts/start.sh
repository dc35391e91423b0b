#!/usr/bin/env bash
# Installs what is needed, builds, and starts the back office on the staged program folder;
# "start.sh kasselt" starts the counter program instead, on the same folder and database.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" programs
program=vendrel
if [ "${1:-}" = "kasselt" ] || [ "${1:-}" = "vendrel" ]; then
    program=$1
    shift
fi
exec "$top/build/stage/$program" "$@"
