#!/usr/bin/env bash
# Installs what is missing, builds, and prepares the demo program folder (build/programa)
# with the embedded demo database; prints the folder. Shared by run-demo.sh and run-coletor.sh,
# which name the program they start: only that program and the database tool are built.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/install-deps.sh" >&2
"$raiz/scripts/build.sh" arvio-db "$@" >&2
pasta="$raiz/build/programa"
mkdir -p "$pasta"
if [ ! -f "$pasta/ArvioWMS.db" ]; then
  "$raiz/build/tools/arvio-db" --pasta "$pasta" init-sqlite ArvioWMS.db >&2
  "$raiz/build/tools/arvio-db" --pasta "$pasta" demo >&2
fi
echo "$pasta"
