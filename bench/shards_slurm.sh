#!/usr/bin/env bash
# One reg-cluster call on a one-node Slurm cluster started on this machine
# (workflow/scripts/local_cluster.sh): once as a single job on all the node's CPUs, then as
# a plan job, N shard jobs (one array job, one CPU each) and a merge job. Prints the wall time
# of both, from the first submission to the last job's end, and whether the merged result
# file and standard output (but for the Runtime line) are the single run's. Stops the
# daemons on exit. Run as root.
#
#   bench/shards_slurm.sh [BUILD_DIR] [N] [DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON]
#
# Defaults: build, 8 shards, all_top2000 2000 128 0.1 50 6 0.1 from the data folder of
# MINERS_SHARED.
set -eu
source "$(dirname "$0")/prelude.sh"
source "$here/../workflow/scripts/local_cluster.sh"
shards=${2:-8}
shift $(($# >= 2 ? 2 : $#))
[ $# -eq 7 ] || set -- "$data/matrix/all_top2000.matrix" 2000 128 0.1 50 6 0.1
cmake --build "$build" --target belmise-run belmise-merge > /dev/null
install_slurm
trap 'stop_daemons; rm -rf "$work"' EXIT
start_cluster
cpus=$(sinfo -h -o %c)
echo "one-node cluster up: $cpus CPUs; $shards shards of belmise $*"
cd "$work"
call=$(printf '%q ' "$@")
run="$build/belmise-run"

# Submits a job in this folder; prints its id.
submit() { # sbatch options..., command
  local command=${*: -1}
  sbatch --parsable --mem=1G --output=/dev/null "${@:1:$#-1}" --wrap "$command"
}

# Waits for the jobs to leave the queue; fails when one did not complete.
await() { # job ids...
  while [ -n "$(squeue -h -j "$(IFS=,; echo "$*")" 2> /dev/null)" ]; do sleep 0.5; done
  local id failed
  failed=$(for id in "$@"; do scontrol show job -o "$id"; done | grep -v 'JobState=COMPLETED' || true)
  [ -z "$failed" ] || { echo "a job did not complete: $failed" >&2; return 1; }
}

start=$(date +%s.%N)
single=$(submit -c "$cpus" "BELMISE_THREADS=$cpus $run $call single.txt > single.out")
await "$single"
single_wall=$(echo "$(date +%s.%N) - $start" | bc)

start=$(date +%s.%N)
plan=$(submit -c 1 "$run --plan $shards plan $call > plan.out")
array=$(submit -c 1 --dependency="afterok:$plan" --array="1-$shards" \
  "BELMISE_THREADS=1 $run --shard \$SLURM_ARRAY_TASK_ID/$shards --plan plan --trace trace.\$SLURM_ARRAY_TASK_ID $call > shard.\$SLURM_ARRAY_TASK_ID.out")
merge=$(submit -c 1 --dependency="afterok:$array" \
  "$build/belmise-merge merged.txt $(seq -s ' ' -f 'trace.%g' 1 "$shards") > merge.out")
await "$plan" "$array" "$merge"
sharded_wall=$(echo "$(date +%s.%N) - $start" | bc)

printf 'single run, one job on %d CPUs: %.1f s of wall time\n' "$cpus" "$single_wall"
printf 'sharded run, plan + %d shard jobs + merge: %.1f s of wall time (%.2f of the single)\n' \
  "$shards" "$sharded_wall" "$(echo "$sharded_wall / $single_wall" | bc -l)"
without_runtime() { sed '/^Runtime: /d; s/^resultfile: .*//' "$1"; }
if cmp -s single.txt merged.txt && cmp -s <(without_runtime single.out) <(without_runtime merge.out)
then echo "merged bytes identical to the single run's"
else echo "merged bytes DIFFER from the single run's"; exit 1
fi
