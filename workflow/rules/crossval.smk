# Cross-validation of the classifier: stratified folds of a labelled set, each fold split
# into training and test files, then the classifier trained and tested on them.


rule crossval_split:
    input:
        labelled_files,
    output:
        **fold_files(),
    log:
        os.path.join(sweeps.CROSSVAL_FOLDER, "split.log"),
    params:
        arguments=split_arguments,
        script=os.path.join(SCRIPTS, "folds.py"),
    conda:
        "../envs/python.yaml"
    shell:
        quoted([sys.executable]) + " {params.script:q} {params.arguments}"
        " $(dirname {output.test_labels:q}) 2> {log:q}"


# The classifier is a JVM with its own heap on top of one mining run at a time.
rule crossval:
    input:
        **fold_files(),
    output:
        os.path.join(sweeps.CROSSVAL_FOLDER, "figures.tsv"),
    log:
        os.path.join(sweeps.CROSSVAL_FOLDER, "run.log"),
    params:
        command=quoted([PROGRAMS["crossval"]] + list(FOLD_PARTS.values())),
    resources:
        mem_mb=2048,
        runtime=15,
    conda:
        "../envs/classify.yaml"
    shell:
        CLASSIFY_JOB + " crossval $(dirname {output:q}) {params.command}"
