#!/usr/bin/env bash
# Runs one program with its standard output and error in LOG. A step fails when the
# program exits with a status other than 0; its "Error:" line (else its last line) then
# goes to standard error, where Snakemake shows it.
#
#   run_step.sh LOG PROGRAM [ARGUMENT...]
set -u
log=$1
shift
"$@" > "$log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  { grep -m 1 '^Error: ' "$log" || tail -n 1 "$log"; } | sed "s|^|$1 (exit status $status): |" >&2
fi
exit "$status"
