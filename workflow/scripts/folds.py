"""Stratified folds of a labelled expression set (genes x samples TSV and a labels TSV).

Each class's samples are shuffled with a fixed seed and dealt to the folds in turn, so every
fold holds each class in about the same share and a rerun gives the same folds.
"""
import argparse
import os
import random
import sys


class LabelledSetError(Exception):
    pass


def read_labels(path, class_column):
    """Sample ids and classes in file order; class_column None means the second column."""
    with open(path) as labels:
        header = labels.readline().rstrip("\n").split("\t")
        if class_column is None:
            column = 1
        elif class_column in header:
            column = header.index(class_column)
        else:
            raise LabelledSetError("%s: no column %s" % (path, class_column))
        rows = [line.rstrip("\n").split("\t") for line in labels if line.strip()]
    for number, row in enumerate(rows, start=2):
        if len(row) <= column:
            raise LabelledSetError("%s: line %d: no class" % (path, number))
    return [row[0] for row in rows], [row[column] for row in rows]


def assign_folds(classes, folds, seed):
    """Fold number (0-based) of every sample."""
    if folds < 2:
        raise LabelledSetError("folds: must be at least 2")
    generator = random.Random(seed)
    fold_of = [0] * len(classes)
    next_fold = 0
    for label in sorted(set(classes)):
        members = [i for i, c in enumerate(classes) if c == label]
        generator.shuffle(members)
        # Dealing goes on across classes, so small classes do not all start at fold 0.
        for sample in members:
            fold_of[sample] = next_fold
            next_fold = (next_fold + 1) % folds
    return fold_of


def write_part(prefix, expr_path, samples, classes, keep):
    """prefix.expr.tsv with the kept samples' columns and prefix.labels.tsv with their
    classes, both in the original sample order."""
    columns = [i for i in range(len(samples)) if keep[i]]
    with open(prefix + ".labels.tsv", "w") as labels:
        labels.write("sample\tclass\n")
        for i in columns:
            labels.write("%s\t%s\n" % (samples[i], classes[i]))
    with open(expr_path) as expr, open(prefix + ".expr.tsv", "w") as out:
        for number, line in enumerate(expr, start=1):
            cells = line.rstrip("\n").split("\t")
            if len(cells) != len(samples) + 1:
                raise LabelledSetError("%s: line %d: %d values, %d samples in the labels"
                                       % (expr_path, number, len(cells) - 1, len(samples)))
            out.write("\t".join([cells[0]] + [cells[i + 1] for i in columns]) + "\n")


def check_samples(expr_path, samples):
    with open(expr_path) as expr:
        header = expr.readline().rstrip("\n").split("\t")[1:]
    if header != samples:
        raise LabelledSetError("%s: samples differ from those of the labels file" % expr_path)


def split_fold(expr_path, labels_path, class_column, folds, seed, fold, folder):
    """Writes folder/train.* and folder/test.* of one fold (0-based)."""
    samples, classes = read_labels(labels_path, class_column)
    check_samples(expr_path, samples)
    in_test = [f == fold for f in assign_folds(classes, folds, seed)]
    write_part(os.path.join(folder, "test"), expr_path, samples, classes, in_test)
    write_part(os.path.join(folder, "train"), expr_path, samples, classes,
               [not t for t in in_test])


def main():
    parser = argparse.ArgumentParser(description="Writes FOLDER/train.* and FOLDER/test.* "
                                     "of one fold of a labelled set.")
    parser.add_argument("expr")
    parser.add_argument("labels")
    parser.add_argument("folds", type=int)
    parser.add_argument("seed", type=int)
    parser.add_argument("fold", type=int, help="1-based")
    parser.add_argument("folder")
    parser.add_argument("--class-column")
    args = parser.parse_args()
    try:
        split_fold(args.expr, args.labels, args.class_column, args.folds, args.seed,
                   args.fold - 1, args.folder)
    except (OSError, LabelledSetError) as problem:
        sys.exit(str(problem))


if __name__ == "__main__":
    main()
