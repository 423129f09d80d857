"""Writes a synthetic expression matrix in the miner's input format: GENES genes of
CONDITIONS values, background noise with a gene's own level and spread, and CLUSTERS
planted reg-clusters: for each, a chain of 6 to 10 conditions along which 60 to 200 genes
rise (a fifth of them fall, in mirror image) by shifted and scaled copies of one profile.

    python3 synthetic_matrix.py GENES CONDITIONS [CLUSTERS] [SEED] > FILE
"""
import random
import sys


def main(genes, conditions, clusters=20, seed=7):
    rng = random.Random(seed)
    levels = [rng.uniform(4.0, 12.0) for _ in range(genes)]
    spreads = [rng.uniform(0.2, 1.5) for _ in range(genes)]
    rows = [[rng.gauss(levels[g], spreads[g]) for _ in range(conditions)] for g in range(genes)]
    for _ in range(clusters):
        chain = rng.sample(range(conditions), rng.randint(6, min(10, conditions)))
        rises = [rng.uniform(0.5, 1.5) for _ in chain]
        profile = [sum(rises[:step + 1]) / sum(rises) for step in range(len(chain))]
        for g in rng.sample(range(genes), rng.randint(60, 200)):
            sign = -1.0 if rng.random() < 0.2 else 1.0
            scale = rng.uniform(1.0, 4.0) * sign
            for step, condition in enumerate(chain):
                rows[g][condition] = levels[g] + scale * profile[step] + rng.gauss(0.0, 0.02)
    out = sys.stdout
    out.write("%% synthetic reg-cluster matrix, seed %d, %d planted clusters\n" % (seed, clusters))
    out.write("%% genes=%d conditions=%d\n@data\n" % (genes, conditions))
    for row in rows:
        out.write(",".join("%.4f" % value for value in row) + "\n")


if __name__ == "__main__":
    arguments = [int(a) for a in sys.argv[1:]]
    if len(arguments) < 2:
        sys.exit(__doc__)
    main(*arguments)
