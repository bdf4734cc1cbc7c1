#!/usr/bin/env bash
# Installs what is missing for building and running (not the test tools), builds the program and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset default -DZENTHRA_BUILD_TESTS=OFF -DZENTHRA_BUILD_BENCH=OFF
cmake --build --preset default --target zenthra
exec build/bin/zenthra "$@"
