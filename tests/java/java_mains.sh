#!/usr/bin/env bash
# The Java mains' command-line contract, as the drivers': a wrong number of arguments or a
# non-numeric number gives the usage on stderr and status 2 (no stack trace); a call that
# ran has status 0, one the library rejected has status 1.
set -u
jar=$(readlink -f "$1") java=$2
source "$(dirname "$0")/../prelude.sh"
rules=("$java" -cp "$jar" classifiers.RCBTClassifier)
clusters=("$java" -cp "$jar" clusterers.RegClusterer)
good_rules="$fixtures/quorant/seeding/data.txt 1 3 9 3 10 1 rules.txt"
good_matrix="$fixtures/belmise/cluster-found/data.txt 5 3 0.3 2 3 0.5 result.txt"
expect() { # expected-status command...
  local want=$1 err status
  shift
  "$@" > /dev/null 2> "$work/stderr"
  status=$?
  err=$(cat "$work/stderr")
  local usage_ok=1
  [ "$want" -ne 2 ] || [[ $err == usage:* && $err != *Exception* ]] || usage_ok=0
  if [ "$status" -ne "$want" ] || [ $usage_ok -eq 0 ]; then
    echo "FAIL: ${*: -8} -> status $status, stderr '$err'"
    fail=1
  fi
}
# shellcheck disable=SC2086
{
  expect 0 "${rules[@]}" $good_rules
  expect 0 "${clusters[@]}" $good_matrix
  expect 1 "${rules[@]}" /no/such 1 3 9 3 10 1 rules.txt
  expect 1 "${clusters[@]}" /no/such 5 3 0.3 2 3 0.5 result.txt
  expect 2 "${rules[@]}" data.txt 1 one 9 3 10 1 rules.txt
  expect 2 "${rules[@]}" data.txt 1 3 9 3 10 1
  expect 2 "${clusters[@]}" data.txt 5 3 0.3x 2 3 0.5 result.txt
  expect 2 "${clusters[@]}" data.txt 5 3 0.3 2 3 0.5 result.txt extra
}
exit $fail
