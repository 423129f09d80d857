#!/usr/bin/env bash
# Answers Snakemake's question about one Slurm job (`JOBID` or `JOBID;CLUSTER`, as sbatch
# --parsable prints it): running, success or failed.
set -u
id=${1%%;*}
if info=$(scontrol show job -o "$id" 2>&1); then
  state=$(grep -o 'JobState=[A-Z_]*' <<< "$info" | cut -d= -f2)
elif [[ $info == *"Invalid job id"* ]]; then
  # The controller has forgotten the job; the accounting database, where there is one, has not.
  state=$(sacct -n -X -P -j "$id" -o State 2> /dev/null | head -n 1 | cut -d' ' -f1)
  state=${state:-GONE}
else
  # The controller did not answer; Snakemake asks again later.
  state=PENDING
fi
case $state in
  COMPLETED) echo success ;;
  PENDING | CONFIGURING | RUNNING | COMPLETING | SUSPENDED | REQUEUED | REQUEUE_HOLD | \
    REQUEUE_FED | RESIZING | SIGNALING | STAGE_OUT | STOPPED | "") echo running ;;
  *) echo failed ;;
esac
