#!/usr/bin/env bash
# Configures and builds into build/ (program folder: build/programa): every
# target, or only the targets named (e.g. scripts/compila.sh torvanela_programa).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} >/dev/null
if (($#)); then
  cmake --build build --target "$@"
else
  cmake --build build
fi
