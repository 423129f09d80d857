"""Makes a larger transactions file from a real one: ROWS rows, taking the file's rows over
and over, and every item ITEMS times (copy k of item i is i + k * (NUMITEMS - 1)), each copy of an item kept with
probability 1 - NOISE, so that the copies are alike but not equal. Prints the new file
on standard output and "PTRANS NTRANS NUMITEMS" for CLASS on standard error.

    python3 replicate_trans.py FILE NUMITEMS CLASS ROWS ITEMS [NOISE] [SEED]
"""
import random
import sys


def main(path, num_items, label, rows, items, noise=0.05, seed=1):
    rng = random.Random(seed)
    header, data = [], []
    with open(path) as lines:
        for line in lines:
            header.append(line)
            if line.startswith("@data"):
                break
        for line in lines:
            tokens = line.replace(",", " ").split()
            if tokens:
                data.append((tokens[:-1], tokens[-1]))
    out = sys.stdout
    out.write("".join(header))
    positive = negative = 0
    for number in range(rows):
        row_items, row_label = data[number % len(data)]
        original = number < len(data)
        kept = [int(i) + k * (num_items - 1) for k in range(items) for i in row_items
                if original and k == 0 or rng.random() >= noise]
        out.write(" ".join(map(str, sorted(kept))) + " " + row_label + "\n")
        if row_label == label:
            positive += 1
        else:
            negative += 1
    print(positive, negative, items * (num_items - 1) + 1, file=sys.stderr)


if __name__ == "__main__":
    arguments = sys.argv[1:]
    main(arguments[0], int(arguments[1]), arguments[2], int(arguments[3]), int(arguments[4]),
         *(float(a) for a in arguments[5:6]), *(int(a) for a in arguments[6:7]))
