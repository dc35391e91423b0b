#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once on SQLite, and the core tests a second
# time against a throw-away PostgreSQL cluster that is stopped again however the run ends.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh"
jobs=$(nproc 2>/dev/null || echo 2)

pgdir=$(mktemp -d "${TMPDIR:-/tmp}/vd-pg.XXXXXX")
trap 'bash "$top/scripts/pgcluster.sh" stop "$pgdir"' EXIT
trap 'exit 130' INT TERM
eval "$(bash "$top/scripts/pgcluster.sh" start "$pgdir")"

cd "$top/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
