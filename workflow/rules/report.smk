# The cluster report of a search with its significance: the search, then one job per
# shuffled copy of the matrix (each gene's values permuted across the conditions, as
# report-clusters --seed makes it) mined with the same settings, then the report, which
# reads the copies' results instead of mining them itself. On Slurm each copy is an sbatch
# job of its own. results/report/NAME/index.html is the report.
check_unique_names("report", "searches")
REPORT_SEARCHES = {
    item["name"]: dict(item, path=data_path(item["file"]),
                       shape=counted("report.searches[%d].file" % number,
                                     data_counts.matrix_shape, data_path(item["file"])))
    for number, item in enumerate(entries("report", "searches"))
}
TOOLS_JAR = os.path.join(BUILD, "miners-tools.jar")
REPORT_COMMAND = os.path.join(REPO, "bin", "report-clusters")
RUN_REPORT_STEP = quoted([os.path.join(SCRIPTS, "run_step.sh")])
if REPORT_SEARCHES and not os.path.exists(TOOLS_JAR):
    raise WorkflowError("%s: not found; build first (see docs/setup.md)" % TOOLS_JAR)

TARGETS.extend("results/report/%s/index.html" % name for name in REPORT_SEARCHES)


rule report_search:
    input:
        lambda wildcards: REPORT_SEARCHES[wildcards.search]["path"],
    output:
        result="runs/report/{search}/result.txt",
        printed="runs/report/{search}/run.log",
    log:
        "runs/report/{search}/search.log",
    params:
        call=lambda wildcards, output: report_call(
            REPORT_SEARCHES[wildcards.search], REPORT_SEARCHES[wildcards.search]["path"],
            output.result),
    resources:
        runtime=30,
    conda:
        "../envs/shell.yaml"
    shell:
        f"{RUN_REPORT_STEP} {{log:q}} {{params.call}} && cp {{log:q}} {{output.printed:q}}"


rule report_shuffle:
    input:
        lambda wildcards: REPORT_SEARCHES[wildcards.search]["path"],
    output:
        result="runs/report/{search}/shuffles/shuffle-{number}.txt",
        printed="runs/report/{search}/shuffles/shuffle-{number}.log",
    log:
        "runs/report/{search}/shuffles/job-{number}.log",
    params:
        seed=lambda wildcards: REPORT_SEARCHES[wildcards.search]["seed"],
        matrix="runs/report/{search}/shuffles/copy-{number}.matrix",
        call=lambda wildcards, output: report_call(
            REPORT_SEARCHES[wildcards.search], "runs/report/%s/shuffles/copy-%s.matrix"
            % (wildcards.search, wildcards.number), output.result),
    resources:
        runtime=30,
    conda:
        "../envs/classify.yaml"
    shell:
        f"{RUN_REPORT_STEP} {{log:q}} java -cp {quoted([TOOLS_JAR])} miners.cli.ShuffleCommand"
        " {input:q} {params.seed} {wildcards.number} {params.matrix:q}"
        f" && {RUN_REPORT_STEP} {{log:q}} {{params.call}} && cp {{log:q}} {{output.printed:q}}"


rule report:
    input:
        result="runs/report/{search}/result.txt",
        printed="runs/report/{search}/run.log",
        shuffles=lambda wildcards: expand(
            "runs/report/{search}/shuffles/shuffle-{number}.txt", search=wildcards.search,
            number=range(1, REPORT_SEARCHES[wildcards.search]["shuffles"] + 1)),
    output:
        "results/report/{search}/index.html",
    log:
        "runs/report/{search}/report.log",
    params:
        matrix=lambda wildcards: REPORT_SEARCHES[wildcards.search]["path"],
        shuffles=lambda wildcards: REPORT_SEARCHES[wildcards.search]["shuffles"],
        seed=lambda wildcards: REPORT_SEARCHES[wildcards.search]["seed"],
    conda:
        "../envs/classify.yaml"
    shell:
        f"MINERS_JAR={quoted([os.path.join(BUILD, 'miners.jar')])} {RUN_REPORT_STEP} {{log:q}}"
        f" {quoted([REPORT_COMMAND])} --log {{input.printed:q}} --shuffles {{params.shuffles}}"
        " --seed {params.seed} --shuffle-results runs/report/{wildcards.search}/shuffles"
        " {params.matrix:q} {input.result:q} results/report/{wildcards.search}"
