#!/usr/bin/env bash
# Installs what is missing, builds, prepares the program folder with the embedded demo
# database (build/programa) and starts the program.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
pasta="$("$raiz/scripts/demo-pasta.sh" ArvioWMS)"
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
  # No screen here: the program runs on a virtual one, shown through a VNC server bound to
  # this machine only; both stop when the program ends.
  tela=99
  while [ -e "/tmp/.X11-unix/X$tela" ] || [ -e "/tmp/.X$tela-lock" ]; do tela=$((tela + 1)); done
  Xvfb ":$tela" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  vnc=""
  trap 'kill $vnc $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=":$tela"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$tela" ] && break; sleep 0.1; done
  porta=$((5900 + tela - 99))
  x11vnc -display ":$tela" -localhost -rfbport "$porta" -forever -shared -nopw -quiet >/dev/null 2>&1 &
  vnc=$!
  echo "Sem tela gráfica: o programa roda numa tela virtual ($DISPLAY)." >&2
  echo "Para vê-lo, conecte um cliente VNC a 127.0.0.1:$porta (de outra máquina:" >&2
  echo "  ssh -L $porta:127.0.0.1:$porta este-servidor, e o cliente em localhost:$porta)." >&2
  echo "Feche o programa (ou Ctrl+C aqui) para encerrar a tela virtual." >&2
  "$raiz/build/app/ArvioWMS" -arvio
  exit $?
fi
exec "$raiz/build/app/ArvioWMS" -arvio
