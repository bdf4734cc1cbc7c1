#!/usr/bin/env bash
# Installs what is missing for building and running (not the test tools), builds the program, the
# command-line tool and everything an install or package takes (not the tests), and starts the
# program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset default -DZENTHRA_BUILD_TESTS=OFF -DZENTHRA_BUILD_BENCH=OFF
cmake --build --preset default
exec build/bin/zenthra "$@"
