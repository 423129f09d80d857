#!/usr/bin/env bash
# On demand: starts a one-node Slurm cluster on this machine (controller, node daemon and
# munge on localhost, with their state in a private folder), runs the workflow through the
# Slurm profile and on local cores, compares the summary tables (all but the run time) and
# the merged results of sharded searches, and
# prints jobs and wall time of both runs. Stops the daemons it started on exit.
#
#   workflow/local_slurm.sh [CONFIG] [OUT_DIR]
#
# CONFIG defaults to the example config/config.yaml; the two runs go to OUT_DIR/slurm and
# OUT_DIR/local (default build/workflow-slurm). Installs what is missing, slurm-wlm and
# munge included.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
config=$(realpath "${1:-$repo/config/config.yaml}")
out=$(realpath -m "${2:-$repo/build/workflow-slurm}")

# What the build and the workflow need comes from scripts/setup.sh; Slurm and munge, and
# the cluster, from local_cluster.sh.
source "$repo/workflow/scripts/local_cluster.sh"

# Runs the workflow in a fresh folder; prints the wall time in seconds.
run_workflow() {
  local folder=$1
  shift
  rm -rf "$folder"
  mkdir -p "$folder"
  local start=$SECONDS
  snakemake -s "$repo/workflow/Snakefile" -d "$folder" --configfile "$config" "$@" \
    > "$folder/snakemake.out" 2>&1 || echo "the workflow failed in $folder; see snakemake.out" >&2
  echo $((SECONDS - start))
}

without_runtime() {
  awk -f "$repo/workflow/scripts/without_runtime.awk" "$1"
}

# Jobs run, finished or failed, in one run's folder.
jobs_run() {
  grep -c -e '^Finished job' -e '^Error in rule' "$1/snakemake.out" || true
}

"$repo/scripts/setup.sh"
install_slurm
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$repo/build" -j2 > /dev/null
trap stop_daemons EXIT
start_cluster
echo "one-node cluster up: $(sinfo -h -o '%P %D node, %c CPUs, %m MB')"

slurm_time=$(run_workflow "$out/slurm" --profile "$repo/workflow/profiles/slurm")
batch_jobs=$(scontrol show job -o 2> /dev/null | grep -c '^JobId=' || true)
local_time=$(run_workflow "$out/local" --cores 2 --keep-going)

status=0
for table in "$out"/local/results/*.tsv; do
  [ -e "$table" ] || continue
  name=$(basename "$table")
  if diff <(without_runtime "$table") <(without_runtime "$out/slurm/results/$name") > /dev/null
  then echo "$name: same rows on Slurm and on local cores"
  else echo "$name: differs between Slurm and local cores"; status=1
  fi
done
for merged in "$out"/local/results/shards/*.clusters.txt; do
  [ -e "$merged" ] || continue
  name=${merged#"$out/local/"}
  if cmp -s "$merged" "$out/slurm/$name"
  then echo "$name: same bytes on Slurm and on local cores"
  else echo "$name: differs between Slurm and local cores"; status=1
  fi
done
echo "Slurm: $(jobs_run "$out/slurm") jobs, $batch_jobs of them batch jobs, wall time $slurm_time s"
echo "local: $(jobs_run "$out/local") jobs on 2 cores, wall time $local_time s"
echo "runs kept in $out"
exit $status
