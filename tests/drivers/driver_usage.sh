#!/usr/bin/env bash
# The drivers' command-line contract: --help on stdout with status 0; a wrong number of
# arguments or a non-numeric number gives the usage on stderr, nothing on stdout, status 2;
# a call that ran has status 0, one whose input the library rejected has status 1.
set -u
quorant=$(realpath "$1") belmise=$(realpath "$2")
source "$(dirname "$0")/../prelude.sh"
cp "$fixtures/quorant/bad-input/good.txt" transactions.txt
cp "$fixtures/belmise/input-errors/good.txt" matrix.txt
expect() { # expected-status expected-stream command...
  local want=$1 stream=$2
  shift 2
  local out err status
  out=$("$@" 2>"$work/stderr") ; status=$?
  err=$(cat "$work/stderr")
  local ok=1
  [ "$status" -eq "$want" ] || ok=0
  case $stream in
    stdout) [[ -n $out && -z $err && $out == usage:* ]] || ok=0 ;;
    stderr) [[ -z $out && $err == usage:* ]] || ok=0 ;;
    run) [[ -n $out && -z $err && $out != usage:* ]] || ok=0 ;;
  esac
  if [ $ok -eq 0 ]; then
    echo "FAIL: $* -> status $status, stdout '$out', stderr '$err'"
    fail=1
  fi
}
expect 0 stdout "$quorant" --help
expect 0 stdout "$belmise" --help
expect 2 stderr "$quorant"
expect 2 stderr "$quorant" data.txt 1 1 1 1 5 1
expect 2 stderr "$quorant" data.txt 1 one 1 1 5 1 rules.txt
expect 2 stderr "$quorant" data.txt 1 1 1 1 5 1.5 rules.txt
expect 2 stderr "$belmise" data.txt 5 3 0.1 2 2 0.1
expect 2 stderr "$belmise" data.txt 5 3 0.1x 2 2 0.1 result.txt
expect 2 stderr "$belmise" data.txt 5 3 0.1 2 2 0.1 result.txt extra
expect 0 run "$quorant" transactions.txt 1 2 2 1 5 1 rules.txt
expect 1 run "$quorant" transactions.txt 1 2 1 2 5 1 rules.txt
expect 1 run "$quorant" missing.txt 1 2 2 1 5 1 rules.txt
expect 0 run "$belmise" matrix.txt 2 3 0.2 2 2 0.5 result.txt
expect 1 run "$belmise" matrix.txt 2 3 0 2 2 0.5 result.txt
expect 1 run "$belmise" matrix.txt 2 3 0.2 2 2 nan result.txt
[ $fail -eq 0 ] && echo "driver usage: all cases passed"
exit $fail
