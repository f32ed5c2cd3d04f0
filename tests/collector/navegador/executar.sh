#!/usr/bin/env bash
# The collector's browser test, run by CTest: installs puppeteer-core (npm ci) in the build
# folder, prepares a program folder, starts arvio-coletor on it, drives Debian's chromium
# through teste.mjs and checks what the database holds afterwards.
# Exit 77 (CTest's skip code) when what the test needs is missing, saying why.
set -uo pipefail
fonte="$1"; saida="$2"; coletor="$3"; preparar="$4"

pular() { echo "SKIPPED: $*"; exit 77; }
command -v node >/dev/null 2>&1 || pular "node não está instalado"
command -v npm >/dev/null 2>&1 || pular "npm não está instalado"
[ -x /usr/bin/chromium ] || pular "o chromium do Debian (/usr/bin/chromium) não está instalado"

mkdir -p "$saida"
cp -f "$fonte/package.json" "$fonte/package-lock.json" "$fonte/teste.mjs" "$saida/"
if [ ! -d "$saida/node_modules/puppeteer-core" ] || [ "$fonte/package-lock.json" -nt "$saida/node_modules/.package-lock.json" ]; then
  if ! (cd "$saida" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error >"$saida/npm.log" 2>&1); then
    cat "$saida/npm.log"
    pular "npm ci não conseguiu instalar puppeteer-core (sem acesso ao registro do npm?)"
  fi
fi

pasta="$(mktemp -d "${TMPDIR:-/tmp}/arvio-coletor-navegador.XXXXXX")"
pid=""
encerrar() { [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$pasta"; }
trap encerrar EXIT

"$preparar" criar "$pasta" || { echo "FALHA: pasta do programa não preparada"; exit 1; }
ARVIO_HOME="$pasta" "$coletor" >"$pasta/coletor.txt" 2>&1 &
pid=$!
url=""
for _ in $(seq 1 100); do
  url="$(sed -n 's/^Coletor: //p' "$pasta/coletor.txt" | head -n1)"
  [ -n "$url" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$url" ] || { echo "FALHA: o coletor não iniciou"; cat "$pasta/coletor.txt"; exit 1; }
echo "Coletor em $url"

(cd "$saida" && node teste.mjs "$url" "$saida" "$pasta/perfil") || { echo "FALHA: teste no navegador"; exit 1; }

# Three counts sent online, two counted offline and sent when the network returned: five
# counts in two batches, each stored once.
resultado="$("$preparar" conferir "$pasta")"
echo "Banco: $resultado"
[ "$resultado" = "contagens=5 envios=2" ] || { echo "FALHA: esperado contagens=5 envios=2"; exit 1; }
echo "Capturas em $saida"
