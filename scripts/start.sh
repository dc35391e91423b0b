#!/usr/bin/env bash
# Installs what is needed, builds, and starts the back office on the staged program folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh"
exec "$top/build/stage/vendrel" "$@"
