#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail
PAQUETES=(g++ cmake ninja-build qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite libqt6sql6-psql
          libsqlite3-dev libpq-dev libzint-dev fonts-liberation2 fonts-dejavu-core postgresql-15 postgresql-client-15 poppler-utils
          libbenchmark-dev qt6-svg-dev qt6-translations-l10n zbar-tools cups printer-driver-cups-pdf locales)
faltan=()
for p in "${PAQUETES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if ((${#faltan[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi
# The Spanish locale a shop runs under: the layout check opens the screens in it.
if ! locale -a 2>/dev/null | grep -qi '^es_ES\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO sed -i 's/^# *\(es_ES\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^es_ES\.UTF-8 UTF-8' /etc/locale.gen || echo 'es_ES.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi
