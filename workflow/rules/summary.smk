# Per sweep, its table and plot under results/; after a failed run, the rows so far.


rule summary:
    input:
        figures_of,
    output:
        table="results/{sweep}.tsv",
    log:
        "logs/summary/{sweep}.log",
    params:
        sweep=lambda wildcards: SWEEPS[wildcards.sweep]._asdict(),
        partial="results/{sweep}.partial.tsv",
    conda:
        "../envs/python.yaml"
    script:
        "../scripts/summary.py"


rule plot:
    input:
        table="results/{sweep}.tsv",
    output:
        svg="results/{sweep}.svg",
    log:
        "logs/plot/{sweep}.log",
    conda:
        "../envs/plot.yaml"
    script:
        "../scripts/plot.py"


onerror:
    # A sweep with failed jobs gets no summary from its rule, which needs every job's figures;
    # its rows so far, with the failed jobs' messages, go to a table of its own, so that the
    # next run still sees the summary as missing and builds it once every job has finished.
    # A summary and plot of an earlier run no longer match the sweep and go.
    for name in ACTIVE:
        if not sweeps.finished(SWEEPS[name]):
            sweeps.write_summary(SWEEPS[name], "results/%s.partial.tsv" % name)
            for stale in ("results/%s.tsv" % name, "results/%s.svg" % name):
                if os.path.exists(stale):
                    os.remove(stale)
