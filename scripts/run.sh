#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default -DZENTHRA_BUILD_TESTS=OFF -DZENTHRA_BUILD_BENCH=OFF
cmake --build --preset default --target zenthra
exec build/bin/zenthra "$@"
