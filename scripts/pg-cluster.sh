#!/usr/bin/env bash
# Private PostgreSQL cluster on 127.0.0.1 for tests and benchmarks.
#   pg-cluster.sh start DIR   -> prints the connection text for ARVIO_TEST_PG
#   pg-cluster.sh stop DIR
set -euo pipefail
acao="$1"; dir="$2"
bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
como() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

if [ "$acao" = stop ]; then
  [ -f "$dir/data/postmaster.pid" ] && como "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
  exit 0
fi

porta=""
for p in $(seq 55432 55532); do
  if ! ss -ltn 2>/dev/null | grep -q ":$p "; then porta=$p; break; fi
done
[ -n "$porta" ] || { echo "nenhuma porta livre" >&2; exit 1; }
senha="arvio-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
rm -rf "$dir"; mkdir -p "$dir"
printf '%s\n' "$senha" > "$dir/pwfile"
[ "$(id -u)" -eq 0 ] && chown -R postgres:postgres "$dir"
como "$bin/initdb" -D "$dir/data" -U arvio --pwfile="$dir/pwfile" --auth-local=trust --auth-host=scram-sha-256 \
     -E UTF8 --locale=C.UTF-8 -N >"$dir/initdb.log" 2>&1
como "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -o "-c listen_addresses=127.0.0.1 -p $porta -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null
echo "host=127.0.0.1 port=$porta user=arvio password=$senha"
