#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh              the default build (optimised, with debug information); under CI
#                                (CI=true) the ci preset: the same with warnings as errors
#   scripts/test.sh sanitize     the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   scripts/test.sh tsan         the tests without windows under ThreadSanitizer (conversions on
#                                several threads at once among them)
# ZENTHRA_WERROR=ON turns compiler warnings into errors in any preset.
set -euo pipefail
cd "$(dirname "$0")/.."

default_preset=default
if [ "${CI:-}" = true ]; then
  default_preset=ci
fi
preset="${1:-$default_preset}"
scripts/install-deps.sh
werror=()
if [ -n "${ZENTHRA_WERROR:-}" ]; then
  werror=(-DZENTHRA_WERROR="$ZENTHRA_WERROR")
fi
cmake --preset "$preset" "${werror[@]}"
cmake --build --preset "$preset"
ctest --preset "$preset"
