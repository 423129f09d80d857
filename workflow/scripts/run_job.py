"""Runs one job's program in the job's folder and leaves the job's figures there.

    run_job.py quorant|belmise|crossval FOLDER PROGRAM [ARGUMENT...]

The program's standard output and error go to FOLDER/run.log. The job fails (exit status 1,
the program's message on standard error) when the program exits with a status other than 0
or prints an `Error:` line; otherwise its figures go to FOLDER/figures.tsv as one row.
"""
import os
import subprocess
import sys

import sweeps


def figures(kind, folder, lines):
    if kind == "quorant":
        return sweeps.quorant_figures(lines, os.path.join(folder, "status.tmp"))
    if kind == "belmise":
        return sweeps.belmise_figures(lines)
    return sweeps.crossval_figures(lines, os.path.join(folder, "train.labels.tsv"),
                                   os.path.join(folder, "test.labels.tsv"))


def run(kind, folder, command):
    log_path = os.path.join(folder, "run.log")
    with open(log_path, "w") as log:
        status = subprocess.run(command, cwd=folder, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL).returncode
    lines = sweeps.read_log(log_path)
    message = sweeps.error_line(lines)
    if status != 0 or message:
        last = lines[-1] if lines else "no output"
        print("%s (exit status %d): %s" % (command[0], status, message or last),
              file=sys.stderr)
        return 1
    try:
        row = figures(kind, folder, lines)
    except (OSError, ValueError) as problem:
        print("%s: %s" % (log_path, problem), file=sys.stderr)
        return 1
    sweeps.write_row(os.path.join(folder, "figures.tsv"), row)
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 4 or sys.argv[1] not in ("quorant", "belmise", "crossval"):
        sys.exit(__doc__)
    sys.exit(run(sys.argv[1], sys.argv[2], sys.argv[3:]))
