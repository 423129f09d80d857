"""Rule summary: the table of one sweep from the figures its jobs left, one row per job in
config order. Run by Snakemake's script directive, which sets `snakemake`."""
import os

import sweeps


def write_table(sweep, table_path, partial_path):
    sweeps.write_summary(sweep, table_path)
    # The rows of an earlier run that had failed jobs are out of date now.
    if os.path.exists(partial_path):
        os.remove(partial_path)


if __name__ == "__main__":
    write_table(sweeps.Sweep(**snakemake.params.sweep), snakemake.output.table,  # noqa: F821
                snakemake.params.partial)  # noqa: F821
