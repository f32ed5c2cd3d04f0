#!/usr/bin/env bash
# Installs what is missing, builds, starts a private PostgreSQL cluster, runs every test on
# SQLite and PostgreSQL, and stops the cluster.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/install-deps.sh"
"$raiz/scripts/build.sh"
pgdir="${TMPDIR:-/tmp}/arvio-pgtest-$$"
trap '"$raiz/scripts/pg-cluster.sh" stop "$pgdir"; rm -rf "$pgdir"' EXIT
ARVIO_TEST_PG="$("$raiz/scripts/pg-cluster.sh" start "$pgdir")"
export ARVIO_TEST_PG
export QT_QPA_PLATFORM=offscreen
cd "$raiz/build"
ctest --output-on-failure -j 2 "$@"
