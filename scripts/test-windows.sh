#!/usr/bin/env bash
# Cross-builds Zenthra for 64-bit Windows with MinGW-w64 and runs its tests under Wine, in a
# scratch Wine prefix that is removed afterwards.
#   scripts/test-windows.sh       everything without Qt: the matrix DLL, the engine, zenthra-cli.exe
#   scripts/test-windows.sh qt    also Zenthra.exe: the window tests as Windows programs, its
#                                 resources, and a smoke test of the portable archive; builds Qt
#                                 for Windows first when the cache has none (about half an hour)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows
if [ "${1:-}" = qt ]; then
  preset=windows-qt
  archive=$(scripts/package-windows.sh)
else
  preset=windows-cross
  cmake --preset windows-cross -DZENTHRA_WERROR="${ZENTHRA_WERROR:-OFF}"
  cmake --build --preset windows-cross
fi

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/zenthra-wine.XXXXXX")"
export WINEPREFIX
# Stop the prefix's server and wait until it has written its last file before removing the prefix.
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; /usr/lib/wine/wineserver -w 2>/dev/null || true
      rm -rf "$WINEPREFIX" || true' EXIT
# Make the prefix once, up front (without the Mono and Gecko prompts wine-run.sh also turns off).
timeout 300 scripts/wine-run.sh wineboot --init >/dev/null 2>&1 || true
ctest --preset "$preset"
if [ "$preset" = windows-qt ]; then
  tests/windows/smoke_wine.sh "$archive"
fi
