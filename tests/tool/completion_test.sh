#!/usr/bin/env bash
# The generated bash completion: what each kind of word completes to.
#   completion_test.sh KESTROVA_BASH
set -u
source "$1"
status=0
expect() {  # expect "WORDS TO THE CURSOR" "EXPECTED COMPLETIONS"
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _kestrova
  local got="${COMPREPLY[*]:-}"
  if [ "$got" != "$2" ]; then
    echo "'$1': got '$got', expected '$2'"
    status=1
  fi
}
expect "kestrova n" "nd"
expect "kestrova nd --cou" "--count"
expect "kestrova nd --soft" ""
expect "kestrova signals EURUSD --soft" "--softening"
expect "kestrova pair GBP" "GBPUSD GBPCHF GBPJPY"
expect "kestrova nd --price t" "typical"
expect "kestrova nd --invalid " "refuse gap"
expect "kestrova --no-p" "--no-plot"
expect "kestrova nd --count " ""
exit $status
