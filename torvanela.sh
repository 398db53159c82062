#!/usr/bin/env bash
# Installs what is missing, builds what the program folder holds (not the tests
# nor the benchmarks), and starts Torvanela from there.
set -euo pipefail
cd "$(dirname "$0")"
scripts/dependencias.sh
scripts/compila.sh torvanela_programa
exec build/programa/torvanela "$@"
