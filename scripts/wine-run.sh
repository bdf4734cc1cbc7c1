#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly. WINEPREFIX should name a scratch prefix (see
# scripts/test-windows.sh); Wine creates it on first use.
set -euo pipefail
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}" # no Mono or Gecko prompts
exec /usr/lib/wine/wine64 "$@"
