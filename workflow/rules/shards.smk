# One reg-cluster search as shard jobs and a merge job. results/shards/NAME.clusters.txt is
# the result file one belmise call would write, and results/shards/NAME.stdout what it would
# print (but for the run time). A plan job deals the search's tasks once into
# runs/shards/NAME/plan; each shard is a job of its own (one sbatch job on Slurm) that reads
# it and writes runs/shards/NAME/trace.I; the merge runs once every trace is there, so a
# failed shard fails the target, and a rerun runs only the shards whose trace is missing.
from scripts import shard_jobs

check_unique_names("shards", "searches")
SHARD_SEARCHES = shard_jobs.searches(
    entries("shards", "searches"),
    data_path,
    lambda where, path, conditions: counted(where, data_counts.matrix_shape, path, conditions),
)
# A search whose single run is known to fill the store gains nothing from shards.
FILLED_STORE_LOGS = sweeps.belmise_logs(".")
for name, search in SHARD_SEARCHES.items():
    if not os.path.exists("results/shards/%s.clusters.txt" % name):
        refusal = sweeps.shard_refusal(name, shard_jobs.call(search), FILLED_STORE_LOGS)
        if refusal is not None:
            raise WorkflowError(refusal)
MERGE_PROGRAM = os.path.join(BUILD, "belmise-merge")
RUN_STEP = quoted([os.path.join(SCRIPTS, "run_step.sh")])
if SHARD_SEARCHES and not os.access(MERGE_PROGRAM, os.X_OK):
    raise WorkflowError("%s: not found; build first (see docs/setup.md)" % MERGE_PROGRAM)

TARGETS.extend("results/shards/%s.clusters.txt" % name for name in SHARD_SEARCHES)


wildcard_constraints:
    search=r"[^/]+",
    index=r"[1-9]\d*",


rule belmise_plan:
    input:
        lambda wildcards: SHARD_SEARCHES[wildcards.search]["path"],
    output:
        plan="runs/shards/{search}/plan",
    log:
        "runs/shards/{search}/plan.log",
    params:
        shards=lambda wildcards: SHARD_SEARCHES[wildcards.search]["shards"],
        call=lambda wildcards: quoted(shard_jobs.call(SHARD_SEARCHES[wildcards.search])),
    resources:
        mem_mb=lambda wildcards: SHARD_SEARCHES[wildcards.search]["mem_mb"],
        runtime=lambda wildcards: SHARD_SEARCHES[wildcards.search]["runtime"],
    conda:
        "../envs/shell.yaml"
    shell:
        f"{RUN_STEP} {{log:q}} {quoted([PROGRAMS['belmise']])}"
        " --plan {params.shards} {output.plan:q} {params.call}"


rule belmise_shard:
    input:
        data=lambda wildcards: SHARD_SEARCHES[wildcards.search]["path"],
        plan="runs/shards/{search}/plan",
    output:
        trace="runs/shards/{search}/trace.{index}",
    log:
        "runs/shards/{search}/shard.{index}.log",
    params:
        part=lambda wildcards: "%s/%d"
        % (wildcards.index, SHARD_SEARCHES[wildcards.search]["shards"]),
        call=lambda wildcards: quoted(shard_jobs.call(SHARD_SEARCHES[wildcards.search])),
    threads: lambda wildcards: SHARD_SEARCHES[wildcards.search]["threads"]
    resources:
        mem_mb=lambda wildcards: SHARD_SEARCHES[wildcards.search]["mem_mb"],
        runtime=lambda wildcards: SHARD_SEARCHES[wildcards.search]["runtime"],
    conda:
        "../envs/shell.yaml"
    shell:
        f"BELMISE_THREADS={{threads}} {RUN_STEP} {{log:q}} {quoted([PROGRAMS['belmise']])}"
        " --shard {params.part} --plan {input.plan:q} --trace {output.trace:q} {params.call}"


rule belmise_merge:
    input:
        lambda wildcards: shard_jobs.traces(wildcards.search, SHARD_SEARCHES[wildcards.search]),
    output:
        clusters="results/shards/{search}.clusters.txt",
        printed="results/shards/{search}.stdout",
    log:
        "runs/shards/{search}/merge.log",
    resources:
        mem_mb=lambda wildcards: SHARD_SEARCHES[wildcards.search]["mem_mb"],
        runtime=lambda wildcards: SHARD_SEARCHES[wildcards.search]["runtime"],
    conda:
        "../envs/shell.yaml"
    shell:
        f"{RUN_STEP} {{log:q}} {quoted([MERGE_PROGRAM])} {{output.clusters:q}} {{input:q}}"
        " && cp {log:q} {output.printed:q}"
