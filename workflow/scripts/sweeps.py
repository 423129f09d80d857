"""Jobs of the sweeps, the figures each job leaves, and the summary tables built from them.

Plain Python with no Snakemake import, so the rule files, the job scripts and the hook that
runs after a failed workflow share one definition of each job's folder and each table's rows.
"""
import decimal
import glob
import itertools
import os
import re
from collections import namedtuple

Sweep = namedtuple("Sweep", "name header jobs folder")

QUORANT_HEADER = ["dataset", "class", "support", "k", "quorant", "runtime_s", "status"]
BELMISE_HEADER = ["matrix", "regthreshold", "MinGene", "MinC", "epsilon", "clusters",
                  "truncated", "runtime_s", "status"]
CROSSVAL_HEADER = ["dataset", "fold", "train_samples", "test_samples", "correct", "accuracy",
                   "status"]
BELMISE_SETTINGS = ["regthreshold", "MinGene", "MinC", "epsilon"]


def support_of(fraction, ptrans):
    """fraction x PTRANS rounded half up, in decimal so that 0.7 x 35 gives 25, not 24."""
    exact = decimal.Decimal(str(fraction)) * ptrans
    return int(exact.quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_UP))


def setting(entry, sweep_config, key):
    """A data set may override any grid list of its sweep."""
    return entry.get(key, sweep_config.get(key))


def quorant_jobs(sweep_config, class_rows):
    """One job per data set, class, support and k, in config order; supports are fractions of
    the class's PTRANS, so two fractions that round to one support make one job. class_rows
    gives, per data set name, its rows per class label; a data set's classes default to all
    of them."""
    jobs = []
    for entry in sweep_config.get("datasets") or []:
        rows = class_rows[entry["name"]]
        for label in entry.get("classes") or rows:
            supports = sorted({support_of(f, rows[label])
                               for f in setting(entry, sweep_config, "support_fractions")})
            for support, k in itertools.product(supports, setting(entry, sweep_config, "k")):
                jobs.append({"dataset": entry["name"], "cls": str(label),
                             "support": str(support), "k": str(k)})
    return jobs


def belmise_jobs(sweep_config):
    """One job per matrix and point of the grid of settings, in config order."""
    jobs = []
    for entry in sweep_config.get("matrices") or []:
        grid = [setting(entry, sweep_config, key) for key in BELMISE_SETTINGS]
        for point in itertools.product(*grid):
            job = {"matrix": entry["name"]}
            # str() gives the shortest text that reads back as the same number.
            job.update(zip(BELMISE_SETTINGS, map(str, point)))
            jobs.append(job)
    return jobs


def crossval_jobs(sweep_config):
    jobs = []
    for entry in sweep_config.get("datasets") or []:
        for fold in range(1, setting(entry, sweep_config, "folds") + 1):
            jobs.append({"dataset": entry["name"], "fold": str(fold)})
    return jobs


QUORANT_FOLDER = "runs/quorant/{dataset}/class{cls}_support{support}_k{k}"
BELMISE_FOLDER = ("runs/belmise/{matrix}/"
                  "regthreshold{regthreshold}_MinGene{MinGene}_MinC{MinC}_epsilon{epsilon}")
CROSSVAL_FOLDER = "runs/crossval/{dataset}/fold{fold}"


def sweeps(config, class_rows):
    """The three sweeps of a validated config; class_rows as for quorant_jobs."""
    return [
        Sweep("quorant", QUORANT_HEADER, quorant_jobs(config.get("quorant") or {}, class_rows),
              QUORANT_FOLDER),
        Sweep("belmise", BELMISE_HEADER, belmise_jobs(config.get("belmise") or {}),
              BELMISE_FOLDER),
        Sweep("crossval", CROSSVAL_HEADER, crossval_jobs(config.get("crossval") or {}),
              CROSSVAL_FOLDER),
    ]


def read_log(path):
    try:
        with open(path, errors="replace") as log:
            return log.read().splitlines()
    except OSError:
        return None


def error_line(lines):
    """The library's message: the first line that starts with `Error:`."""
    return next((line for line in lines if line.startswith("Error:")), None)


def last_number(lines, pattern):
    """The number captured by the last line matching pattern, as text."""
    found = [m.group(1) for m in map(re.compile(pattern).match, lines) if m]
    return found[-1] if found else "NA"


def runtime(lines):
    return last_number(lines, r"Runtime: ([0-9.]+)$")


def quorant_figures(log_lines, status_path):
    """Rule groups from the first line of status.tmp, the run time from the log."""
    with open(status_path) as status:
        groups = status.readline().strip()
    return [groups, runtime(log_lines), "ok"]


# Printed when the cluster store is full: the search stopped at 60,000 clusters.
STORE_FULL = "Maximal Cluster Number is Reached."

# The lines under which a belmise run prints its call, and the settings in their order.
BELMISE_CALL_HEADING = "Current Parameter Setting of Reg-Cluster:"
BELMISE_CALL_KEYS = ["datafile", "#gene", "#condition", "regthreshold", "MinGene", "MinC",
                     "epsilon"]


def printed_call(lines):
    """The call a belmise log prints below its heading, as the printed texts in
    BELMISE_CALL_KEYS order; None when the log holds no complete one."""
    try:
        start = [line.strip() for line in lines].index(BELMISE_CALL_HEADING) + 1
    except ValueError:
        return None
    values = []
    for key, line in zip(BELMISE_CALL_KEYS, lines[start:start + len(BELMISE_CALL_KEYS)]):
        name, _, value = line.partition(": ")
        if name != key:
            return None
        values.append(value.strip())
    return values if len(values) == len(BELMISE_CALL_KEYS) else None


def same_file(printed, path, log_path):
    """Whether a data file as a log prints it (relative to the log's folder when relative)
    is the file at path."""
    printed = os.path.join(os.path.dirname(log_path), printed)
    return os.path.exists(printed) and os.path.samefile(printed, path)


def filled_store_log(call, log_paths):
    """The first of the logs that shows the call (data file path, genes, conditions,
    regthreshold, MinGene, MinC, epsilon) stopped at the store's limit, or None. The
    decimals compare as a run prints them, to two places."""
    wanted = [str(call[1]), str(call[2]), "%.2f" % float(call[3]), str(call[4]),
              str(call[5]), "%.2f" % float(call[6])]
    for log_path in log_paths:
        lines = read_log(log_path) or []
        printed = printed_call(lines)
        if (printed is not None and STORE_FULL in lines and printed[1:] == wanted
                and same_file(printed[0], call[0], log_path)):
            return log_path
    return None


def belmise_logs(folder):
    """The logs of the workflow's belmise runs and merges below folder, in name order."""
    patterns = ["runs/belmise/*/*/run.log", "runs/shards/*/merge.log"]
    return [log for pattern in patterns
            for log in sorted(glob.glob(os.path.join(folder, pattern)))]


def shard_refusal(name, call, log_paths):
    """Why the sharded search `name` is not run, or None: each shard searches until its own
    store fills, so a call an earlier run's log shows stopped at the limit gains nothing."""
    log = filled_store_log(call, log_paths)
    if log is None:
        return None
    return ("shards.searches %s: not sharded: the same call stopped at the store's limit of "
            "60,000 clusters (%s), and each shard would search until its own store fills; run "
            "it as one belmise call, or find fewer clusters with a larger MinGene, MinC or "
            "regthreshold" % (name, log))


def belmise_figures(log_lines):
    """Clusters, whether the stop at 60,000 clusters cut the result, and the run time."""
    truncated = "yes" if STORE_FULL in log_lines else "no"
    return [last_number(log_lines, r"number of discovered clusters: (\d+)\.$"), truncated,
            runtime(log_lines), "ok"]


def crossval_figures(log_lines, train_labels, test_labels):
    """Sample counts of the fold and the classifier's last line, `accuracy: C/N`."""
    match = re.match(r"accuracy: (\d+)/(\d+)$", log_lines[-1] if log_lines else "")
    if not match:
        raise ValueError("the classifier's last line is not `accuracy: C/N`")
    correct, tested = int(match.group(1)), int(match.group(2))
    accuracy = correct / tested if tested else float("nan")
    return [str(count_samples(train_labels)), str(count_samples(test_labels)), str(correct),
            "%.4f" % accuracy, "ok"]


def count_samples(labels_path):
    with open(labels_path) as labels:
        return sum(1 for line in labels) - 1


def write_row(path, cells):
    with open(path, "w") as row:
        row.write("\t".join(cells) + "\n")


def figures_path(sweep, job):
    return os.path.join(sweep.folder.format(**job), "figures.tsv")


def finished(sweep):
    return all(os.path.exists(figures_path(sweep, job)) for job in sweep.jobs)


def job_row(sweep, job):
    """The row a finished job left, or one that says why the job has none: the library's
    `Error:` line from its log, else `failed:` and the log's last line, or `not run`."""
    keys = list(job.values())
    try:
        with open(figures_path(sweep, job)) as row:
            return keys + row.readline().rstrip("\n").split("\t")
    except OSError:
        pass
    lines = read_log(os.path.join(sweep.folder.format(**job), "run.log"))
    if lines is None:
        status = "not run"
    else:
        status = error_line(lines) or "failed: " + (lines[-1] if lines else "no output")
    missing = len(sweep.header) - len(keys) - 1
    return keys + ["NA"] * missing + [status]


def mean_rows(sweep, rows):
    """Per data set, the mean accuracy of its folds (over the folds that finished)."""
    means = []
    for dataset in dict.fromkeys(row[0] for row in rows):
        finished = [float(row[5]) for row in rows if row[0] == dataset and row[-1] == "ok"]
        folds = sum(1 for row in rows if row[0] == dataset)
        status = "ok" if len(finished) == folds else "%d of %d folds" % (len(finished), folds)
        mean = "%.4f" % (sum(finished) / len(finished)) if finished else "NA"
        means.append([dataset, "mean", "NA", "NA", "NA", mean, status])
    return means


def write_summary(sweep, path):
    """One row per job, in config order; cross-validation adds a mean row per data set."""
    rows = [job_row(sweep, job) for job in sweep.jobs]
    if sweep.name == "crossval":
        rows += mean_rows(sweep, rows)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w") as table:
        for row in [sweep.header] + rows:
            table.write("\t".join(row) + "\n")
