#!/usr/bin/env bash
# A search run as N shards and merged gives the single call's bytes: result file exactly,
# standard output but for the Runtime line, whether the shards read one plan or each deals
# the search itself. Checked on the belmise fixtures, on the golden
# cases whose number ends in the digits given for N (the five shard counts of the tests
# share the corpus out between them), and on real-data calls, among them two that fill the
# store.
#
#   shard_identity.sh BUILD_DIR N GOLDEN_DIR DATA_DIR 'GOLDEN_DIGITS'
set -u
build=$(readlink -f "$1") shards=$2 golden=$3 data=$4 digits=$5
here=$(cd "$(dirname "$0")" && pwd)
# Even shard counts read one plan; odd ones deal the search in every shard.
export BELMISE_BUILD=$build SHARDS=$shards PLANNED=$((shards % 2 == 0))
fail=0
fixtures=$(readlink -f "$here/../fixtures")
"$fixtures/run_fixtures.sh" "$fixtures/belmise" "$here/sharded_belmise.sh" || fail=1
if [ -d "$golden/belmise" ]; then
  "$golden/run-golden" "$here/sharded_belmise.sh" "$golden/belmise" "*[$digits]" || fail=1
fi

# name, matrix, the call's numeric arguments
calls="
yeast_coherent yeast_cc 2884 17 0.1 10 5 0.5
yeast_fills yeast_cc 2884 17 0.05 3 6 1.0
top2000_fills all_top2000 2000 128 0.3 20 3 0.5
"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
without_runtime() { sed '/^Runtime: /d' "$1"; }
while read -r name matrix args; do
  [ -n "$name" ] || continue
  [ -f "$data/matrix/$matrix.matrix" ] || { echo "FAIL: no $matrix in $data"; fail=1; continue; }
  mkdir -p "$work/single" "$work/sharded"
  for run in single sharded; do ln -sf "$data/matrix/$matrix.matrix" "$work/$run/data.matrix"; done
  # shellcheck disable=SC2086
  (cd "$work/single" && "$build/belmise-run" data.matrix $args result.txt > stdout)
  # shellcheck disable=SC2086
  (cd "$work/sharded" && "$here/sharded_belmise.sh" data.matrix $args result.txt > stdout)
  if cmp -s "$work/single/result.txt" "$work/sharded/result.txt" &&
     cmp -s <(without_runtime "$work/single/stdout") <(without_runtime "$work/sharded/stdout"); then
    echo "$name on $shards shards: identical"
  else
    echo "FAIL $name on $shards shards: merged bytes differ"
    fail=1
  fi
  rm -rf "$work/single" "$work/sharded"
done <<< "$calls"
exit $fail
