#!/usr/bin/env bash
# Configures and builds into build/, staging the program folder build/stage/. With target names as
# arguments only those are built (scripts/start.sh builds "programs"); without, everything.
# VD_JOBS sets the parallel jobs (default: every core); VD_TIMES names a file that gets the seconds
# the configuring and the building took; VD_WERROR=ON makes a warning in the project's own code an
# error (CI sets it; unset keeps what the build folder was configured with).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VD_JOBS:-$(nproc 2>/dev/null || echo 2)}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
options=()
if [ -n "${VD_WERROR:-}" ]; then
  options=(-DVD_WERROR="$VD_WERROR")
fi
start=$(date +%s)
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${options[@]}" >/dev/null
configured=$(date +%s)
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$top/build" -j "$jobs" "${targets[@]}"
if [ -n "${VD_TIMES:-}" ]; then
  printf 'configure %d\nbuild %d\n' $((configured - start)) $(($(date +%s) - configured)) >"$VD_TIMES"
fi
