"""Rule plot: a plot of one summary table, the figure of every finished job across the grid,
one line per data set, drawn by gnuplot as SVG. Run by Snakemake's script directive, which
sets `snakemake`."""
import subprocess

# Per table: the column plotted, its axis label, and the columns that label a job on the x axis.
FIGURES = {
    "quorant": ("quorant", "rule groups", ["class", "support", "k"]),
    "belmise": ("clusters", "clusters", ["regthreshold", "MinGene", "MinC", "epsilon"]),
    "crossval": ("accuracy", "accuracy", ["fold"]),
}


def read_table(path):
    with open(path) as table:
        rows = [line.rstrip("\n").split("\t") for line in table]
    return rows[0], rows[1:]


def quoted(text):
    return '"%s"' % text.replace('"', "'")


def data_blocks(header, rows, column, label_columns):
    """One inline data block per data set: x position, figure, job label. Positions run on
    across data sets so every job has a place of its own; jobs without a figure are left out,
    and cross-validation's mean rows go into the data set's title instead."""
    y = header.index(column)
    labels = [header.index(name) for name in label_columns]
    blocks = {}
    means = {}
    for position, row in enumerate(rows, start=1):
        if row[1] == "mean":
            means[row[0]] = row[y]
        elif row[y] != "NA":
            label = " ".join("%s=%s" % (header[i], row[i]) for i in labels)
            blocks.setdefault(row[0], []).append("%d %s %s" % (position, row[y], quoted(label)))
    return blocks, means


def gnuplot_script(title, ylabel, blocks, means, svg_path):
    lines = ["set terminal svg size 1100,600 dynamic background rgb 'white'",
             "set output %s" % quoted(svg_path),
             "set title %s" % quoted(title),
             "set ylabel %s" % quoted(ylabel),
             "set xtics rotate by -60 font ',8'",
             "set key outside top right",
             "set yrange [0:*]",
             "set offsets 0.5, 0.5, 0, 0",
             "set style data linespoints"]
    plots = []
    for number, (dataset, points) in enumerate(blocks.items()):
        lines += ["$s%d << EOD" % number] + points + ["EOD"]
        name = dataset + (" (mean %s)" % means[dataset] if dataset in means else "")
        plots.append("$s%d using 1:2:xtic(3) title %s" % (number, quoted(name)))
    if not plots:
        plots.append("NaN title 'no finished job'")
    return "\n".join(lines + ["plot " + ", ".join(plots)]) + "\n"


def plot(sweep_name, table_path, svg_path, log=None):
    """Draws the table's plot; gnuplot's messages go to log (an open file)."""
    column, ylabel, label_columns = FIGURES[sweep_name]
    header, rows = read_table(table_path)
    blocks, means = data_blocks(header, rows, column, label_columns)
    script = gnuplot_script(sweep_name + ": " + ylabel + " per job", ylabel, blocks, means,
                            svg_path)
    subprocess.run(["gnuplot"], input=script, text=True, stderr=log, check=True)


if __name__ == "__main__":
    with open(snakemake.log[0], "w") as gnuplot_log:  # noqa: F821
        plot(snakemake.wildcards.sweep, snakemake.input.table,  # noqa: F821
             snakemake.output.svg, gnuplot_log)  # noqa: F821
