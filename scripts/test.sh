#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once on SQLite, and the core tests a second
# time against a throw-away PostgreSQL cluster that is stopped again however the run ends. The cluster
# starts while the build runs, and the two runs go side by side; the end says where the time went.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
times=()
began=$(date +%s)
mark=$began
took() {
  local now
  now=$(date +%s)
  times+=("$(printf '%-18s %5d s' "$1" $((now - mark)))")
  mark=$now
}

bash "$top/scripts/setup.sh"
took "setup"

pgdir=$(mktemp -d "${TMPDIR:-/tmp}/vd-pg.XXXXXX")
logs=$(mktemp -d "${TMPDIR:-/tmp}/vd-test.XXXXXX")
trap 'bash "$top/scripts/pgcluster.sh" stop "$pgdir"; rm -rf "$logs"' EXIT
trap 'exit 130' INT TERM
bash "$top/scripts/pgcluster.sh" start "$pgdir" >"$logs/pg.env" 2>"$logs/pg.err" &
pgstart=$!

VD_TIMES="$logs/build.times" bash "$top/scripts/build.sh"
while read -r step secs; do times+=("$(printf '%-18s %5d s' "$step" "$secs")"); done <"$logs/build.times"
mark=$(date +%s)

if ! wait "$pgstart"; then
  cat "$logs/pg.err" >&2
  exit 1
fi
eval "$(cat "$logs/pg.env")"
took "database server"

cd "$top/build"
run() { # label
  local start rc=0
  start=$(date +%s)
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -L "^$1\$" >"$logs/$1.log" 2>&1 || rc=$?
  echo "$(($(date +%s) - start))" >"$logs/$1.secs"
  return $rc
}
rc=0
run sqlite &
sqlite=$!
run postgres &
postgres=$!
wait "$sqlite" || rc=1
wait "$postgres" || rc=1
cat "$logs/sqlite.log" "$logs/postgres.log"
times+=("$(printf '%-18s %5d s' "SQLite tests" "$(cat "$logs/sqlite.secs")")")
times+=("$(printf '%-18s %5d s' "PostgreSQL tests" "$(cat "$logs/postgres.secs")")")
took "tests (side by side)"

echo
echo "Slowest test binaries:"
grep -hE '^ *[0-9]+/[0-9]+ Test +#' "$logs/sqlite.log" "$logs/postgres.log" |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' | sort -rn | head -10 |
  awk '{printf "  %8.1f s  %s\n", $1, $2}'
echo
echo "Where the time went ($jobs cores):"
printf '  %s\n' "${times[@]}"
printf '  %-18s %5d s\n' "in all" $(($(date +%s) - began))
exit $rc
