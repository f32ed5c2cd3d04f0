#!/usr/bin/env bash
# Private PostgreSQL cluster on 127.0.0.1 for tests and benchmarks.
#   pg-cluster.sh start DIR   -> prints the connection text for ARVIO_TEST_PG
#   pg-cluster.sh stop DIR
# As root the server runs as the postgres user, which may not be able to enter DIR (a folder
# inside a mode-0700 one, such as mktemp -d makes): the cluster then lives in a folder of its
# own under /tmp and DIR/cluster points to it.
set -euo pipefail
acao="$1"; dir="$2"
bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
como() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

if [ "$acao" = stop ]; then
  base="$dir"
  [ -L "$dir/cluster" ] && base="$(readlink "$dir/cluster")"
  [ -f "$base/data/postmaster.pid" ] && como "$bin/pg_ctl" -D "$base/data" -m fast -w stop >/dev/null || true
  if [ -L "$dir/cluster" ]; then rm -rf "$base"; rm -f "$dir/cluster"; fi
  exit 0
fi

porta=""
for p in $(seq 55432 55532); do
  if ! ss -ltn 2>/dev/null | grep -q ":$p "; then porta=$p; break; fi
done
[ -n "$porta" ] || { echo "nenhuma porta livre" >&2; exit 1; }
senha="arvio-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
rm -rf "$dir"; mkdir -p "$dir"
base="$dir"
if [ "$(id -u)" -eq 0 ]; then
  chown postgres:postgres "$dir"
  if ! runuser -u postgres -- test -w "$dir"; then
    base="$(mktemp -d /tmp/arvio-pg.XXXXXX)"
    ln -s "$base" "$dir/cluster"
  fi
  chown postgres:postgres "$base"
fi
printf '%s\n' "$senha" > "$base/pwfile"
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$base/pwfile"
if ! como "$bin/initdb" -D "$base/data" -U arvio --pwfile="$base/pwfile" --auth-local=trust \
     --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 -N >"$base/initdb.log" 2>&1; then
  cat "$base/initdb.log" >&2
  exit 1
fi
rm -f "$base/pwfile"
como "$bin/pg_ctl" -D "$base/data" -l "$base/log" -w -o "-c listen_addresses=127.0.0.1 -p $porta -k $base -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null
echo "host=127.0.0.1 port=$porta user=arvio password=$senha"
