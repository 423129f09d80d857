"""Runs one job's program in the job's folder and leaves the job's figures there.

    run_job.py quorant|belmise|crossval FOLDER PROGRAM [ARGUMENT...]

The program's standard output and error go to FOLDER/run.log. The job fails (exit status 1,
the program's message on standard error) when the program exits with a status other than 0
or prints an `Error:` line; otherwise its figures go to FOLDER/figures.tsv as one row.

SIGINT and SIGTERM (a cancelled job, or Slurm's time limit) are passed on to the program,
which stops its search and writes no output file; the job then fails with status 128 + the
signal's number, one line on standard error, and no figures.tsv.
"""
import os
import signal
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


def run_stoppable(command, folder, log):
    """Runs the program to its end and answers its exit status and the stop signal that was
    passed on to it, if one was."""
    stops, programs = [], []

    def pass_on(signum, _frame):
        stops.append(signum)
        for program in programs:
            program.send_signal(signum)

    for signum in (signal.SIGINT, signal.SIGTERM):
        signal.signal(signum, pass_on)
    programs.append(subprocess.Popen(command, cwd=folder, stdout=log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL))
    if stops:  # came before the program started
        programs[0].send_signal(stops[0])
    status = programs[0].wait()
    return status, (stops[0] if stops else None)


def run(kind, folder, command):
    log_path = os.path.join(folder, "run.log")
    with open(log_path, "w") as log:
        status, stop = run_stoppable(command, folder, log)
    if stop is not None:
        print("%s stopped by %s (exit status %d): %s holds no result"
              % (command[0], signal.Signals(stop).name, status, folder), file=sys.stderr)
        return 128 + stop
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
