#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo program folder (build/programa, as
# run-demo.sh does) and starts the counting web service on it, listening on every address
# of this machine; prints the address to open on a phone. Ctrl+C stops it.
# ARVIO_COLETOR_PORTA chooses the port (default 8080).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
pasta="$("$raiz/scripts/demo-pasta.sh" arvio-coletor)"
if ! grep -q '^\[Coletor\]' "$pasta/ArvioWMS.ini" 2>/dev/null; then
  printf '\n[Coletor]\nEndereco=0.0.0.0\nPorta=%s\nTempoSessao=30\n' "${ARVIO_COLETOR_PORTA:-8080}" >> "$pasta/ArvioWMS.ini"
fi
echo "Usuários de demonstração: 2 (MARIA SILVA) e 4 (ANA COSTA), senha 1234."
echo "Sem certificado, use o endereço numa rede de confiança (veja o README para HTTPS)."
ARVIO_HOME="$pasta" exec "$raiz/build/collector/arvio-coletor"
