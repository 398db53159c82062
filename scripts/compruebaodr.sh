#!/usr/bin/env bash
# Links the program once with link-time optimisation into build-odr/ and
# fails if two different definitions share one name (-Werror=odr). Only the
# program is built, unoptimised: the check is in the link, not the code.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-odr -G Ninja -DCMAKE_BUILD_TYPE= -DTORVANELA_ODR=ON >/dev/null
cmake --build build-odr --target torvanela
