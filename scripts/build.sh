#!/usr/bin/env bash
# Configures and builds into build/, staging the program folder build/stage/. With target names as
# arguments only those are built (scripts/start.sh builds "programs"); without, everything.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$top/build" -j "$jobs" "${targets[@]}"
