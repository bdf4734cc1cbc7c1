#!/usr/bin/env bash
# Runs a Qt Test program under Wine and prints its report. Under Wine the report a Qt Test program
# writes to standard output never arrives, so it goes to a file instead. Wine's own output goes to
# a file too: Wine's helper processes would keep a pipe open, and CTest would wait for them.
#   run_qt_test.sh WINE_RUN PROGRAM
set -uo pipefail
report=$(mktemp "${TMPDIR:-/tmp}/zenthra-qt-test.XXXXXX")
trap 'rm -f "$report" "$report.wine"' EXIT
"$1" "$2" -o "Z:$report,txt" < /dev/null > "$report.wine" 2>&1
code=$?
cat "$report" "$report.wine"
exit "$code"
