#!/usr/bin/env bash
# A signal stops a driver's long search, or one shard of it, cleanly: the driver exits
# promptly with 128 + the signal's number and one line on standard error, and the files an
# earlier run left are as they were, with nothing staged beside them.
#
#   interrupted_driver.sh QUORANT_RUN BELMISE_RUN DATA_DIR
set -u
quorant=$(realpath "$1") belmise=$(realpath "$2") data=$(realpath "$3")
source "$(dirname "$0")/../prelude.sh"

# Waits up to a minute for the search to begin (the first progress line, or a shard's staged
# trace), then signals the driver and answers its exit status; the seconds it took to exit go
# to $work/seconds.
interrupt() { # signal, driver arguments...
  local signal=$1
  shift
  # The last case's standard error would otherwise show its progress until the new driver
  # has opened the file, and the signal would come before the driver has begun.
  rm -f stdout.txt stderr.txt
  "$@" > stdout.txt 2> stderr.txt &
  local pid=$! waited=0
  until grep -q " done, " stderr.txt || ls | grep -q '\.part[0-9]' || [ $waited -ge 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  local start=$(date +%s%N)
  kill -"$signal" $pid
  wait $pid
  local status=$?
  echo $(( ($(date +%s%N) - start) / 1000000000 )) > seconds
  return $status
}

# signal, expected status, result file, driver arguments (long real searches)
cases="
INT 130 clusters.txt $belmise --progress $data/matrix/all_top2000.matrix 2000 128 0.1 50 6 0.1 clusters.txt
TERM 143 rules.txt $quorant --progress $data/trans/colon.trans 1 2 40 22 271 5000 rules.txt
TERM 143 trace.bin $belmise --shard 1/2 --trace trace.bin $data/matrix/all_top2000.matrix 2000 128 0.1 50 6 0.1
"
while read -r signal want result command; do
  [ -n "$signal" ] || continue
  echo "from an earlier run" > "$result"
  echo "earlier status" > status.tmp
  interrupt "$signal" $command
  status=$?
  check "$signal on $command: status $status, not $want" $(( status != want ))
  check "$signal on $command: took $(cat seconds) s to stop" $(( $(cat seconds) > 5 ))
  grep -q "stopped by SIG$signal" stderr.txt
  check "$signal on $command: no line on standard error says why it stopped" $?
  [ "$(cat "$result")" = "from an earlier run" ] && [ "$(cat status.tmp)" = "earlier status" ]
  check "$signal on $command: an earlier file changed" $?
  [ -z "$(ls | grep '\.part')" ]
  check "$signal on $command: a staged file was left behind" $?
done <<< "$cases"
[ $fail -eq 0 ] && echo "interrupted drivers: all cases passed"
exit $fail
