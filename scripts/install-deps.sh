#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs (only those missing).
set -euo pipefail
pacotes=(g++ cmake ninja-build ccache pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
         libqt6sql6-psql qt6-charts-dev libxlsxwriter-dev libsqlite3-dev postgresql xvfb
         fonts-dejavu-core libxkbcommon-dev xdg-utils iproute2 libpq-dev
         libcurl4-openssl-dev poppler-utils python3-aiosmtpd libreoffice-calc-nogui unzip
         lld x11vnc qt6-translations-l10n
         qt6-httpserver-dev qt6-websockets-dev libqrencode-dev chromium)
# The collector's browser test runs on node and npm: Debian's, unless another source
# already put them on the PATH.
command -v node >/dev/null 2>&1 || pacotes+=(nodejs)
command -v npm >/dev/null 2>&1 || pacotes+=(npm)
faltando=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done
if [ ${#faltando[@]} -gt 0 ]; then
  echo "Instalando: ${faltando[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q "${faltando[@]}"
fi
