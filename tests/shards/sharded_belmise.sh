#!/usr/bin/env bash
# belmise-run's call form carried out as SHARDS shard processes and a merge, so that the
# golden corpus and the fixtures can check the merged bytes against the single call's.
#
#   SHARDS=N BELMISE_BUILD=DIR [PLANNED=1] sharded_belmise.sh DATAFILE ... EPSILON RESULTFILE
#
# With PLANNED=1 the search is dealt once (belmise-run --plan) and every shard reads that
# plan; otherwise every shard deals it itself. A call the single run rejects must be
# rejected by the plan or by every shard, with an "Error:" line and without a trace or plan;
# the single run then prints the lines compared. Any other difference between shards, and a
# shard or merge status other than 0 or 1, goes to standard error.
set -u
build=${BELMISE_BUILD:?set BELMISE_BUILD to the folder of belmise-run and belmise-merge}
shards=${SHARDS:?set SHARDS to the number of shards}
if [ $# -ne 8 ]; then
  "$build/belmise-run" "$@"
  exit
fi
traces=$(mktemp -d)
trap 'rm -rf "$traces"' EXIT
plan=()
if [ "${PLANNED:-0}" = 1 ]; then
  "$build/belmise-run" --plan "$shards" "$traces/plan" "${@:1:7}" > "$traces/plan.out"
  case $? in
    0) plan=(--plan "$traces/plan") ;;
    1) grep -q '^Error: ' "$traces/plan.out" || echo "plan rejected without an Error: line" >&2
       [ ! -e "$traces/plan" ] || echo "plan rejected but written" >&2
       "$build/belmise-run" "$@"
       exit ;;
    *) echo "plan ended with status $?" >&2; exit 3 ;;
  esac
fi
rejected=0
for i in $(seq 1 "$shards"); do
  "$build/belmise-run" --shard "$i/$shards" "${plan[@]}" --trace "$traces/$i" "${@:1:7}" \
    > "$traces/$i.out"
  case $? in
    0) ;;
    1) rejected=$((rejected + 1))
       grep -q '^Error: ' "$traces/$i.out" || echo "shard $i/$shards rejected without an Error: line" >&2
       [ ! -e "$traces/$i" ] || echo "shard $i/$shards rejected but left a trace" >&2 ;;
    *) echo "shard $i/$shards ended with status $?" >&2; exit 3 ;;
  esac
done
if [ "$rejected" -eq "$shards" ]; then
  "$build/belmise-run" "$@"
  exit
fi
[ "$rejected" -eq 0 ] || { echo "$rejected of $shards shards rejected the call" >&2; exit 3; }
"$build/belmise-merge" "$8" $(seq -f "$traces/%g" 1 "$shards")
