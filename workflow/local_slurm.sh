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

# What the build and the workflow need comes from scripts/setup.sh; Slurm and munge only this
# script needs.
install_missing() {
  "$repo/scripts/setup.sh"
  local need=()
  command -v slurmctld > /dev/null || need+=(slurm-wlm)
  command -v munged > /dev/null || need+=(munge)
  [ ${#need[@]} -eq 0 ] && return
  local sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 update -q
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install \
    -y -q "${need[@]}"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}

# The node as slurmd sees it (CPUs, cores, memory), under the name slurmd will look for.
write_slurm_conf() {
  local host node
  host=$(hostname -s)
  node=$(slurmd -C | head -n 1 | sed "s/^NodeName=[^ ]*/NodeName=$host NodeAddr=127.0.0.1/")
  cat > "$state/slurm.conf" <<CONF
ClusterName=local
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$state/munge.socket
SlurmUser=$(id -un)
SlurmdUser=root
StateSaveLocation=$state/ctld
SlurmdSpoolDir=$state/d
SlurmctldPidFile=$state/slurmctld.pid
SlurmdPidFile=$state/slurmd.pid
SlurmctldLogFile=$state/slurmctld.log
SlurmdLogFile=$state/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core_Memory
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
MinJobAge=3600
$node
PartitionName=local Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
}

daemons=()
stop_daemons() {
  local pid
  for pid in "${daemons[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${daemons[@]}"; do wait "$pid" 2> /dev/null || true; done
  rm -rf "$state"
}

start_cluster() {
  mkdir -p "$state/ctld" "$state/d"
  chmod 711 "$state"
  dd if=/dev/urandom of="$state/munge.key" bs=1024 count=1 status=none
  chmod 600 "$state/munge.key"
  munged --foreground --force --key-file="$state/munge.key" --socket="$state/munge.socket" \
    --pid-file="$state/munged.pid" --seed-file="$state/munged.seed" \
    --log-file="$state/munged.log" > "$state/munged.out" 2>&1 &
  daemons+=($!)
  write_slurm_conf
  export SLURM_CONF=$state/slurm.conf
  slurmctld -D -i > "$state/slurmctld.out" 2>&1 &
  daemons+=($!)
  slurmd -D > "$state/slurmd.out" 2>&1 &
  daemons+=($!)
  local waited=0
  until [ "$(sinfo -h -o %t 2> /dev/null)" = idle ]; do
    sleep 1
    waited=$((waited + 1))
    if [ $waited -ge 60 ]; then
      echo "the cluster did not come up within 60 s; its logs:" >&2
      tail -n 20 "$state"/*.log "$state"/*.out >&2
      exit 1
    fi
  done
}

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

install_missing
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$repo/build" -j2 > /dev/null
state=$(mktemp -d /tmp/local-slurm.XXXXXX)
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
