#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the tests, reachable only through a socket in its own folder.
#   pgcluster.sh start DIR   makes and starts it in DIR (empty or new), prints the PG* settings to eval
#   pgcluster.sh stop DIR    stops it and removes DIR
# initdb refuses to run as root: as root the cluster belongs to the unprivileged postgres account that
# the server package creates (or to vdtest, made here when that account is missing).
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}

bindir=""
for d in /usr/lib/postgresql/15/bin "$(dirname "$(command -v initdb 2>/dev/null || echo /nonexistent)")"; do
  if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bindir=$d; break; fi
done
[ -n "$bindir" ] || { echo "pgcluster: no PostgreSQL 15 server programs (initdb, pg_ctl)" >&2; exit 1; }

owner=""
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  if ! id -u "$owner" >/dev/null 2>&1; then
    owner=vdtest
    id -u "$owner" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$owner"
  fi
fi
as_owner() {
  if [ -n "$owner" ]; then runuser -u "$owner" -- "$@"; else "$@"; fi
}

case "$cmd" in
start)
  mkdir -p "$dir/sock"
  [ -n "$owner" ] && chown -R "$owner" "$dir"
  chmod 700 "$dir" "$dir/sock"
  as_owner "$bindir/initdb" -D "$dir/data" -U vdtest --auth=trust --no-sync -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  # No TCP at all; durability is not wanted from a cluster that lives for one run.
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir/sock -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  echo "export PGHOST='$dir/sock' PGPORT=5432 PGUSER=vdtest"
  ;;
stop)
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "pgcluster: start or stop" >&2
  exit 2
  ;;
esac
