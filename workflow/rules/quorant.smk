# Rule groups: one job per data set, class, support and k.


# Resources from the bench figures: the slowest quorant call took 3.7 s and 64 MB (lung).
rule quorant:
    input:
        quorant_data,
    output:
        figures=os.path.join(sweeps.QUORANT_FOLDER, "figures.tsv"),
        rules=os.path.join(sweeps.QUORANT_FOLDER, "rules.txt"),
        status=os.path.join(sweeps.QUORANT_FOLDER, "status.tmp"),
    log:
        os.path.join(sweeps.QUORANT_FOLDER, "run.log"),
    params:
        command=quorant_command,
    resources:
        mem_mb=256,
        runtime=10,
    conda:
        "../envs/python.yaml"
    shell:
        RUN_JOB + " quorant $(dirname {output.figures:q}) {params.command} rules.txt"
