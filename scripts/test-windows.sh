#!/usr/bin/env bash
# Cross-builds the parts without Qt for 64-bit Windows with MinGW-w64 and runs their tests under
# Wine, in a scratch Wine prefix that is removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows
cmake --preset windows-cross -DZENTHRA_WERROR="${ZENTHRA_WERROR:-OFF}"
cmake --build --preset windows-cross

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/zenthra-wine.XXXXXX")"
export WINEPREFIX
trap 'WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
WINEDEBUG=-all /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true
ctest --preset windows-cross
