# Sourced by the scripts that run jobs on a one-node Slurm cluster on this machine:
# install_slurm installs slurm-wlm and munge when missing; start_cluster starts munge, the
# controller and the node daemon on localhost with their state in a private folder; and
# stop_daemons stops them and removes that folder, which the sourcing script traps on EXIT
# before it starts them. Needs root for slurmd.

# Slurm and munge, installed when missing.
install_slurm() {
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
state=""
stop_daemons() {
  local pid
  for pid in "${daemons[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${daemons[@]}"; do wait "$pid" 2> /dev/null || true; done
  [ -z "$state" ] || rm -rf "$state"
}

# Starts the daemons with their state in a new private folder ($state) and waits until the
# node is idle; SLURM_CONF points the Slurm commands at them.
start_cluster() {
  state=$(mktemp -d /tmp/local-slurm.XXXXXX)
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
