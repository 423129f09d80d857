#!/usr/bin/env bash
# One reg-cluster search run as N shards on this machine and merged, with each shard's own
# times, then the balance other shard counts would give from the tasks' times.
#
#   bench/shard_balance.sh [BUILD_DIR] [N] [DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON]
#
# Defaults: build, 8 shards, all.matrix 12625 128 0.1 50 6 0.1 from the data folder of
# MINERS_SHARED (default: the shared folder beside the checkout). PARALLEL shards run at
# once (default: the machine's cores), each on BELMISE_THREADS (default 1) threads. SINGLE=1
# also runs the call unsharded and compares the bytes. SHARD_COUNTS (default "8 64 256") are the shard counts simulated.
# The plan is made once (belmise-run --plan), and every shard reads it.
# Prints one line per shard (wall and CPU seconds, tasks), the plan, the merge, the whole, and per
# simulated count and estimate (the shards' own, members² beside it) the longest shard's
# search seconds (critical path: add the shards'
# fixed cost and the merge, both printed above).
set -eu
source "$(dirname "$0")/prelude.sh"
shards=${2:-8}
shift $(($# >= 2 ? 2 : $#))
[ $# -eq 7 ] || set -- "$data/matrix/all.matrix" 12625 128 0.1 50 6 0.1
cmake --build "$build" --target belmise-run belmise-merge shard-balance > /dev/null
cd "$work"
export BELMISE_THREADS=${BELMISE_THREADS:-1}
start=$(date +%s.%N)
/usr/bin/time -f "%e %U %S" -o time.plan "$build/belmise-run" --plan "$shards" plan "$@" > plan.out
seq 1 "$shards" | xargs -P "${PARALLEL:-$(nproc)}" -I{} sh -c \
  '/usr/bin/time -f "%e %U %S" -o time.{} "$0" --shard {}/'"$shards"' --plan plan --trace trace.{} "$@" > shard.{}.out' \
  "$build/belmise-run" "$@"
merged=$(date +%s.%N)
/usr/bin/time -f "%e %U %S" -o time.merge "$build/belmise-merge" result.txt $(seq -f "trace.%g" 1 "$shards") > merge.out
end=$(date +%s.%N)
printf '%-8s %8s %8s %s\n' shard wall cpu tasks
read -r wall user sys < time.plan
printf '%-8s %8.2f %8.2f %s\n' plan "$wall" "$(echo "$user + $sys" | bc)" "$(grep -o '[0-9]* tasks at chain length [0-9]*' plan.out)"
for i in $(seq 1 "$shards"); do
  read -r wall user sys < "time.$i"
  printf '%-8s %8.2f %8.2f %s\n' "$i/$shards" "$wall" "$(echo "$user + $sys" | bc)" \
    "$(grep -o '[0-9]* of [0-9]* tasks' "shard.$i.out")"
done
read -r wall user sys < time.merge
printf '%-8s %8.2f %8.2f %s\n' merge "$wall" "$(echo "$user + $sys" | bc)" "$(tail -n 1 merge.out)"
printf 'plan and shards %.1f s, merge %.1f s, whole %.1f s of wall time\n' "$(echo "$merged - $start" | bc)" \
  "$(echo "$end - $merged" | bc)" "$(echo "$end - $start" | bc)"
if [ "${SINGLE:-0}" = 1 ]; then
  /usr/bin/time -f "%e %U %S" -o time.single "$build/belmise-run" "$@" single.txt > single.out
  read -r wall user sys < time.single
  printf '%-8s %8.2f %8.2f\n' single "$wall" "$(echo "$user + $sys" | bc)"
  cmp -s result.txt single.txt && cmp -s <(sed 's/^resultfile: .*//; /^Runtime: /d' single.out) \
    <(sed 's/^resultfile: .*//; /^Runtime: /d' merge.out) && echo "merged bytes identical" \
    || { echo "merged bytes DIFFER"; exit 1; }
fi
SHARD_COUNTS=${SHARD_COUNTS:-8 64 256} "$build/shard-balance" $(seq -f "trace.%g" 1 "$shards") \
  | sed -n '/^traced: /,$p'
