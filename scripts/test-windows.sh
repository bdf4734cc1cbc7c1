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
# Stop the prefix's server and wait until it has written its last file before removing the prefix.
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; /usr/lib/wine/wineserver -w 2>/dev/null || true
      rm -rf "$WINEPREFIX" || true' EXIT
# Make the prefix once, up front (without the Mono and Gecko prompts wine-run.sh also turns off).
timeout 300 scripts/wine-run.sh wineboot --init >/dev/null 2>&1 || true
ctest --preset windows-cross
