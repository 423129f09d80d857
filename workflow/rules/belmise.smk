# Reg-clusters: one job per matrix and point of the grid of settings.


# Resources from the bench figures: the slowest belmise call took 34 s and 40 MB
# (all_top2000, all), with some settings past 200 s.
rule belmise:
    input:
        belmise_data,
    output:
        figures=os.path.join(sweeps.BELMISE_FOLDER, "figures.tsv"),
        clusters=os.path.join(sweeps.BELMISE_FOLDER, "clusters.txt"),
    log:
        os.path.join(sweeps.BELMISE_FOLDER, "run.log"),
    params:
        command=belmise_command,
    resources:
        mem_mb=256,
        runtime=30,
    conda:
        "../envs/python.yaml"
    shell:
        RUN_JOB + " belmise $(dirname {output.figures:q}) {params.command} clusters.txt"
