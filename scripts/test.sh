#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh"
jobs=$(nproc 2>/dev/null || echo 2)
cd "$top/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
