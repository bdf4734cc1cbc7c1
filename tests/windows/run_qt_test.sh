#!/usr/bin/env bash
# Runs a Qt Test program under Wine and prints its report. Under Wine the report a Qt Test program
# writes to standard output never arrives, so it goes to a file instead.
#   run_qt_test.sh WINE_RUN PROGRAM
set -uo pipefail
report=$(mktemp "${TMPDIR:-/tmp}/zenthra-qt-test.XXXXXX")
trap 'rm -f "$report"' EXIT
"$1" "$2" -o "Z:$report,txt"
code=$?
cat "$report"
exit "$code"
