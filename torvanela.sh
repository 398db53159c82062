#!/usr/bin/env bash
# Installs what is missing, builds, and starts Torvanela from its program folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/dependencias.sh
scripts/compila.sh
exec build/programa/torvanela "$@"
