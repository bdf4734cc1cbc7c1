#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh              the default build (optimised, with debug information)
#   scripts/test.sh sanitize     the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# ZENTHRA_WERROR=ON turns compiler warnings into errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
scripts/install-deps.sh
cmake --preset "$preset" -DZENTHRA_WERROR="${ZENTHRA_WERROR:-OFF}"
cmake --build --preset "$preset"
ctest --preset "$preset"
