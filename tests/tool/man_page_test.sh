#!/bin/sh
# The man page made from --help: the commands and options are there, the
# build's hidden option is not.
#   man_page_test.sh KESTROVA_1
page=$1
status=0
for wanted in '^\.TH KESTROVA "1"' 'strength' '\\-\\-no\\-plot' 'Exit status: 0 done'; do
  grep -q -- "$wanted" "$page" || { echo "the man page lacks $wanted"; status=1; }
done
if grep -q -- 'bash\\-completion' "$page"; then echo "the man page shows --bash-completion"; status=1; fi
exit $status
