#!/usr/bin/env bash
# The README's recipes for a program folder, in their written order, on a fresh folder: the
# folder ends with the data link, the configuration, the report project and the help page.
# Usage: pasta_programa.sh ARVIO_DB sqlite|postgresql
set -euo pipefail
arviodb="$1"; motor="$2"
pasta="$(mktemp -d)"
trap 'rm -rf "$pasta"' EXIT
if [ "$motor" = sqlite ]; then
  "$arviodb" --pasta "$pasta" init-sqlite ArvioWMS.db >/dev/null
else
  [ -n "${ARVIO_TEST_PG:-}" ] || { echo "ARVIO_TEST_PG não definido"; exit 77; }
  declare -A pg
  for par in $ARVIO_TEST_PG; do pg[${par%%=*}]="${par#*=}"; done
  banco="arvio_pasta_$$"
  ARVIO_DB_SENHA="${pg[password]}" "$arviodb" --pasta "$pasta" udl-postgres "${pg[host]}" "${pg[port]}" "$banco" "${pg[user]}" >/dev/null
  trap 'PGPASSWORD="${pg[password]}" psql -q -h "${pg[host]}" -p "${pg[port]}" -U "${pg[user]}" -d postgres -c "drop database if exists $banco" >/dev/null 2>&1 || true; rm -rf "$pasta"' EXIT
fi
"$arviodb" --pasta "$pasta" schema >/dev/null
for arquivo in cntPrincipal.udl ArvioWMS.ini ArvioWMS.rav WMSArvio.html; do
  [ -s "$pasta/$arquivo" ] || { echo "falta $arquivo na pasta do programa"; exit 1; }
done
# A copy the user already has is kept.
echo "local" > "$pasta/WMSArvio.html"
"$arviodb" --pasta "$pasta" schema >/dev/null
[ "$(cat "$pasta/WMSArvio.html")" = local ] || { echo "WMSArvio.html do usuário substituído"; exit 1; }
echo "ok"
