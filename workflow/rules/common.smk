# Shared by every file under rules/: the config, checked against config/schema.yaml; the
# data folders (the repository's, then the shared one); the counts each data file gives (rows per class, items, genes,
# conditions); the sweeps' jobs; the programs the jobs run.
import os
import shlex
import sys

from snakemake.exceptions import WorkflowError
from snakemake.utils import validate

from scripts import data_counts, sweeps

REPO = os.path.dirname(workflow.basedir)
SCRIPTS = os.path.join(workflow.basedir, "scripts")

# The example config applies only when no --configfile is given: a user's config replaces it
# rather than adding its data sets to the example's.
if not workflow.overwrite_configfiles:

    configfile: os.path.join(REPO, "config", "config.yaml")


def check_config():
    """Checks the config against config/schema.yaml and fills in the schema's defaults; a
    mistake is one line naming its key."""
    try:
        validate(config, "../../config/schema.yaml")
    except WorkflowError as error:
        problem = error.__context__
        if not hasattr(problem, "json_path"):
            raise
        key = problem.json_path.lstrip("$.") or "the top level"
        raise WorkflowError("config: %s: %s" % (key, problem.message)) from None


check_config()


def repo_path(path):
    """Relative paths start at the repository root."""
    return os.path.normpath(os.path.join(REPO, os.path.expanduser(path)))


def shared_data_dir():
    """The data folder of the shared folder named by MINERS_SHARED, else of the one beside
    the checkout."""
    shared = os.environ.get("MINERS_SHARED") or os.path.join(REPO, os.pardir, "shared")
    return os.path.join(shared, "data")


DATA = shared_data_dir()
REPO_DATA = os.path.join(REPO, "data")


def data_path(path):
    """A config path: `{data}` is the repository's data folder when it holds the file, else
    the shared data folder, which holds the larger data sets."""
    in_repository = repo_path(path.format(data=REPO_DATA))
    if "{data}" in path and os.path.exists(in_repository):
        return in_repository
    return repo_path(path.format(data=DATA))


def entries(sweep_name, list_key):
    return (config.get(sweep_name) or {}).get(list_key) or []


def entry(sweep_name, list_key, name):
    return next(e for e in entries(sweep_name, list_key) if e["name"] == name)


def check_unique_names(sweep_name, list_key):
    seen = set()
    for number, item in enumerate(entries(sweep_name, list_key)):
        if item["name"] in seen:
            raise WorkflowError("%s.%s[%d].name: %s is taken by an earlier entry"
                                % (sweep_name, list_key, number, item["name"]))
        seen.add(item["name"])


def counted(where, count, *arguments):
    """A data file's counts; a file that cannot be counted is a mistake in the config, named
    by its key."""
    try:
        return count(*arguments)
    except data_counts.DataError as problem:
        raise WorkflowError("%s: %s" % (where, problem))


def transaction_counts():
    """Per quorant data set, its rows per class and NUMITEMS; the classes a data set names
    must be in its file."""
    counts = {}
    for number, item in enumerate(entries("quorant", "datasets")):
        where = "quorant.datasets[%d]" % number
        found = counted("%s.file" % where, data_counts.transaction_counts,
                        data_path(item["file"]))
        absent = [label for label in item.get("classes", []) if label not in found.class_rows]
        if absent:
            raise WorkflowError("%s.classes: %s has no rows of class %s; its classes are %s"
                                % (where, data_path(item["file"]), absent[0],
                                   ", ".join(map(str, found.class_rows))))
        counts[item["name"]] = found
    return counts


def matrix_shapes():
    """Per belmise matrix, its genes and conditions."""
    return {item["name"]: counted("belmise.matrices[%d].file" % number, data_counts.matrix_shape,
                                  data_path(item["file"]), item.get("conditions"))
            for number, item in enumerate(entries("belmise", "matrices"))}


def check_labelled_files():
    """The folds are split by a job; a labelled file missing is a mistake in the config."""
    for number, item in enumerate(entries("crossval", "datasets")):
        for key in ("expr", "labels"):
            if not os.path.isfile(data_path(item[key])):
                raise WorkflowError("crossval.datasets[%d].%s: %s: no such file"
                                    % (number, key, data_path(item[key])))


for sweep_name, list_key in [("quorant", "datasets"), ("belmise", "matrices"),
                             ("crossval", "datasets")]:
    check_unique_names(sweep_name, list_key)
check_labelled_files()
TRANSACTIONS = transaction_counts()
MATRICES = matrix_shapes()
SWEEPS = {sweep.name: sweep for sweep in sweeps.sweeps(
    config, {name: counts.class_rows for name, counts in TRANSACTIONS.items()})}
ACTIVE = [name for name, sweep in SWEEPS.items() if sweep.jobs]

BUILD = repo_path(config["build_dir"])
PROGRAMS = {"quorant": os.path.join(BUILD, "quorant-run"),
            "belmise": os.path.join(BUILD, "belmise-run"),
            "crossval": repo_path("bin/classify")}
for name in ACTIVE:
    if not os.access(PROGRAMS[name], os.X_OK):
        raise WorkflowError("%s: not found; build first (see docs/setup.md)" % PROGRAMS[name])

# What `snakemake` with no target makes: each active sweep's table and plot. Further targets
# of a file under rules/ join them here.
TARGETS = ["results/%s.%s" % (name, kind) for name in ACTIVE for kind in ("tsv", "svg")]


def quoted(words):
    return " ".join(shlex.quote(str(word)) for word in words)


# Every job program runs through run_job.py, in the job's folder; this interpreter is the one
# Snakemake itself runs on.
RUN_JOB = quoted([sys.executable, os.path.join(SCRIPTS, "run_job.py")])
# The classifier's jobs run the jar of this build.
CLASSIFY_JOB = "MINERS_JAR=%s %s" % (shlex.quote(os.path.join(BUILD, "miners.jar")), RUN_JOB)


wildcard_constraints:
    dataset=r"[^/]+",
    matrix=r"[^/]+",
    cls=r"-?\d+",
    support=r"\d+",
    k=r"\d+",
    fold=r"\d+",
    sweep="quorant|belmise|crossval",


# Inputs and command lines of the jobs, by sweep.


def quorant_data(wildcards):
    return data_path(entry("quorant", "datasets", wildcards.dataset)["file"])


def quorant_command(wildcards):
    """PTRANS, NTRANS and NUMITEMS as counted in the data file."""
    counts = TRANSACTIONS[wildcards.dataset]
    ptrans = counts.class_rows[int(wildcards.cls)]
    ntrans = sum(counts.class_rows.values()) - ptrans
    return quoted([PROGRAMS["quorant"], quorant_data(wildcards), wildcards.cls,
                   wildcards.support, ptrans, ntrans, counts.numitems, wildcards.k])


def belmise_data(wildcards):
    return data_path(entry("belmise", "matrices", wildcards.matrix)["file"])


def belmise_command(wildcards):
    """NUMGENES and NUMCONDITIONS as counted in the matrix file."""
    shape = MATRICES[wildcards.matrix]
    settings = [wildcards[key] for key in sweeps.BELMISE_SETTINGS]
    return quoted([PROGRAMS["belmise"], belmise_data(wildcards), shape.genes, shape.conditions]
                  + settings)


def labelled_files(wildcards):
    dataset = entry("crossval", "datasets", wildcards.dataset)
    return [data_path(dataset["expr"]), data_path(dataset["labels"])]


def split_arguments(wildcards):
    dataset = entry("crossval", "datasets", wildcards.dataset)
    arguments = labelled_files(wildcards) + [
        sweeps.setting(dataset, config["crossval"], key) for key in ("folds", "seed")]
    if dataset.get("class_column"):
        arguments += ["--class-column", dataset["class_column"]]
    return quoted(arguments + [wildcards.fold])


FOLD_PARTS = {"train_expr": "train.expr.tsv", "train_labels": "train.labels.tsv",
              "test_expr": "test.expr.tsv", "test_labels": "test.labels.tsv"}


def fold_files():
    return {key: os.path.join(sweeps.CROSSVAL_FOLDER, part) for key, part in FOLD_PARTS.items()}


def figures_of(wildcards):
    sweep = SWEEPS[wildcards.sweep]
    return [sweeps.figures_path(sweep, job) for job in sweep.jobs]


def report_call(item, matrix, result):
    """The belmise-run arguments of a report's search (its config entry), on the matrix
    given."""
    return quoted([PROGRAMS["belmise"], matrix, item["shape"].genes, item["shape"].conditions,
                   item["regthreshold"], item["MinGene"], item["MinC"], item["epsilon"], result])
