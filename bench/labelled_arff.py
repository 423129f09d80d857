"""Writes a labelled expression table as ARFF for the rule learners of the comparison: one
numeric attribute per gene (named g1, g2, ... in table order), then the class; one line per
sample of the labels file, in its order; "?" for a missing value (NA or empty).

    python3 labelled_arff.py EXPR.tsv LABELS.tsv OUT.arff
"""
import sys

MISSING = {"", "NA", "NaN", "nan"}


def quoted(name):
    return "'" + name.replace("\\", "\\\\").replace("'", "\\'") + "'"


def main(expr, labels, out):
    with open(expr) as table:
        columns = {sample: at for at, sample in enumerate(table.readline().rstrip("\n").split("\t"))}
        genes = [line.rstrip("\n").split("\t") for line in table]
    with open(labels) as lines:
        header = lines.readline().rstrip("\n").split("\t")
        sample_at, class_at = header.index("sample"), header.index("class")
        samples = [line.rstrip("\n").split("\t") for line in lines if line.strip()]
    names = sorted({fields[class_at] for fields in samples})
    with open(out, "w") as arff:
        arff.write("@relation labelled\n")
        for g in range(len(genes)):
            arff.write(f"@attribute g{g + 1} numeric\n")
        arff.write("@attribute class {" + ",".join(map(quoted, names)) + "}\n@data\n")
        for fields in samples:
            at = columns[fields[sample_at]]
            cells = ["?" if row[at] in MISSING else row[at] for row in genes]
            arff.write(",".join(cells) + "," + quoted(fields[class_at]) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:4])
