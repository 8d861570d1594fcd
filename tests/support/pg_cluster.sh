#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: `pg_cluster.sh start DIR` creates it in DIR (made
# anew) and starts it listening only on a unix socket in DIR, `pg_cluster.sh stop DIR` stops it and
# removes DIR. The tests connect with "host=DIR port=5432 user=cadernal dbname=postgres".
# `pg_cluster.sh start DIR durable` keeps PostgreSQL's durability settings (fsync, synchronous commit),
# for benchmarks set beside SQLite's synchronous=FULL.
# The server refuses to run as root, so under root it runs as the unprivileged user postgres.
set -euo pipefail
action=$1
dir=$2
durable=${3:-}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  "$(dirname "$0")/../../scripts/deps"
  bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  id -u postgres >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin postgres
  as_owner=(runuser -u postgres --)
fi

case "$action" in
start)
  if [ -d "$dir" ]; then "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true; fi
  rm -rf "$dir"
  mkdir -p "$dir"
  [ ${#as_owner[@]} -gt 0 ] && chown postgres: "$dir"
  chmod 700 "$dir"
  "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U cadernal --auth=trust --no-locale -E UTF8 >"$dir/initdb.log"
  # Durability is not what the tests look at: without fsync a fresh schema per test is cheap.
  fast="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [ "$durable" = durable ] && fast=""
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c port=5432 $fast -c max_connections=300" \
    start >/dev/null
  ;;
stop)
  [ -d "$dir/data" ] && "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
  rm -rf "$dir"
  ;;
*)
  echo "uso: $0 start|stop PASTA" >&2
  exit 2
  ;;
esac
