#!/usr/bin/env bash
# Installs what is missing, builds, prepares the program folder with the embedded demo
# database (build/programa) and starts the program.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/install-deps.sh"
"$raiz/scripts/build.sh"
pasta="$raiz/build/programa"
mkdir -p "$pasta"
if [ ! -f "$pasta/ArvioWMS.db" ]; then
  "$raiz/build/tools/arvio-db" --pasta "$pasta" init-sqlite ArvioWMS.db
  "$raiz/build/tools/arvio-db" --pasta "$pasta" demo
fi
# The demo station has no handheld collectors: counts are typed at the workbench.
if ! grep -q '^ContagemNaEstacao=' "$pasta/ArvioWMS.ini" 2>/dev/null; then
  printf '\n[Inventario]\nContagemNaEstacao=1\n' >> "$pasta/ArvioWMS.ini"
fi
cp -f "$raiz/build/app/ArvioWMS.rav" "$raiz/build/app/WMSArvio.html" "$pasta/"
export ARVIO_HOME="$pasta"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/runtime-$(id -u)"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Sem tela gráfica: iniciando num Xvfb (:99)." >&2
  Xvfb :99 -screen 0 1600x1000x24 >/dev/null 2>&1 &
  export DISPLAY=:99
  sleep 1
fi
exec "$raiz/build/app/ArvioWMS" -arvio
