#!/usr/bin/env bash
# zenthra-cli's bash completion offers the subcommands, then each one's own options.
#   completion_test.sh COMPLETION_SCRIPT
set -euo pipefail
source "$1"
complete_words() { # the words typed so far; prints what completion offers for the last one
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _zenthra_cli
  echo "${COMPREPLY[*]}"
}
check() {
  local expected=$1 got
  shift
  got=$(complete_words "$@")
  [ "$got" = "$expected" ] || { echo "completion of '$*': '$got', expected '$expected'" >&2; exit 1; }
}
check "corr2cov cov2corr" zenthra-cli c
check "--sd-out" zenthra-cli cov2corr --s
check "tsv" zenthra-cli cov2corr --format ts
check "comma" zenthra-cli corr2cov --decimal-mark c
check "--sd" zenthra-cli corr2cov --corr a.txt --s
echo "completion test: passed"
