#!/usr/bin/env bash
# The manual page, the bash completion and the command line's page in docs/ know every subcommand
# and option that zenthra-cli's help names, and every value --format and --decimal-mark take;
# completion offers a subcommand's own options only.
#   every_option_test.sh ZENTHRA_CLI MANUAL_PAGE COMPLETION_SCRIPT CLI_DOC
set -euo pipefail
cli=$1 manual=$2 completion=$3 doc_file=$4
fail() { echo "every option test: $*" >&2; exit 1; }

warnings=$(MANWIDTH=200 man --warnings -l "$manual" 2>&1 > /dev/null) || fail "man cannot show $manual"
[ -z "$warnings" ] || fail "man warns about $manual: $warnings"
page=$(MANWIDTH=200 man -l "$manual")
doc=$(< "$doc_file")
# The page names options and values in backticks: `--sd` is not found inside `--sd-out`.
named() { [[ $doc == *"\`$1"[\`\ ]* ]]; }
source "$completion"
offered() { # the words typed so far; prints what completion offers for the last one
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _zenthra_cli
  echo " ${COMPREPLY[*]} "
}

for subcommand in corr2cov cov2corr check nearest; do
  [[ $page == *"$subcommand"* ]] || fail "the manual page does not name $subcommand"
  named "$subcommand" || fail "$doc_file does not name $subcommand"
  [[ $(offered zenthra-cli "") == *" $subcommand "* ]] || fail "completion does not offer $subcommand"
  help=$("$cli" "$subcommand" --help)
  # The options section: from "Options:" to the blank line after it.
  section=$(sed -n '/^Options:/,/^$/p' <<< "$help")
  options=$(grep -o -- '--[a-z][a-z-]*' <<< "$section" | sort -u)
  [ -n "$options" ] || fail "no options in $subcommand --help"
  for option in $options; do
    [[ $page == *"$option"* ]] || fail "the manual page does not name $option"
    named "$option" || fail "$doc_file does not name $option"
    [[ $(offered zenthra-cli "$subcommand" --) == *" $option "* ]] ||
      fail "completion of $subcommand does not offer $option"
  done
  # Each option with a fixed set of values ("--format FORMAT:{text,tsv,csv}") completes them.
  while read -r option values; do
    for value in ${values//,/ }; do
      [[ $page == *"$value"* ]] || fail "the manual page does not name $option $value"
      named "$value" || fail "$doc_file does not name $option $value"
      [[ $(offered zenthra-cli "$subcommand" "$option" "") == *" $value "* ]] ||
        fail "completion of $subcommand $option does not offer $value"
    done
  done < <(sed -n 's/^ *\(--[a-z-]*\) [A-Z]*:{\([a-z,]*\)}.*/\1 \2/p' <<< "$section")
done
for option in --help --version; do
  named "$option" || fail "$doc_file does not name zenthra-cli $option"
done
# Completion picks the subcommand's own options, and values by what was typed of them.
for case in "corr2cov cov2corr check|c" "--sd-out --syntax-out|cov2corr --s" "--sd --syntax-out|corr2cov --corr a.txt --s" \
    "tsv|cov2corr --format ts" "comma|corr2cov --decimal-mark c"; do
  expected=${case%%|*}
  read -r -a typed <<< "${case#*|}"
  got=$(offered zenthra-cli "${typed[@]}")
  [ "$got" = " $expected " ] || fail "completion of '${typed[*]}': '$got', expected '$expected'"
done
echo "every option test: passed"
