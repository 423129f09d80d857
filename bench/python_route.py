"""One call of the Python route, timed in the process (bench/python.sh runs it).

    python_route.py reg-clusters MATRIX GENES CONDITIONS THRESHOLD MINGENE MINC EPSILON OUT
    python_route.py rule-groups TRANS LABEL SUPPORT K OUT

Loads the input first (not timed), then times the call alone and measures the peak resident
memory the process reaches during it; prints "seconds peak_mb before_mb input_mb" and writes
what it found to OUT in the driver's layout (result file, or rule file) for comparison.
"""

import sys
import time

import numpy as np

import miners


def resident_mb(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    raise RuntimeError(field)


def timed(call):
    with open("/proc/self/clear_refs", "w") as peak:  # resets the peak to the current size
        peak.write("5")
    before = resident_mb("VmRSS")
    started = time.perf_counter()
    answer = call()
    return answer, time.perf_counter() - started, resident_mb("VmHWM"), before


def belmise(matrix, genes, conditions, threshold, min_genes, min_conditions, epsilon, out):
    values = np.loadtxt(matrix, delimiter=",", skiprows=3).reshape(int(genes), int(conditions))
    model = miners.RegClusterBiclustering(float(threshold), int(min_genes), int(min_conditions),
                                          float(epsilon))
    _, seconds, peak, before = timed(lambda: model.fit(values))
    with open(out, "w") as result:
        result.write("Conditions (No. p-members: No. n-members): gene number for p-members ; "
                     "gene number for p-members\n")
        for chain, p, n in zip(model.chains_, model.p_members_, model.n_members_):
            numbers = lambda array: "".join(f"{v} " for v in array)
            result.write(f"{numbers(chain)}({len(p)}:{len(n)}): {numbers(p)}; {numbers(n)}\n")
    return seconds, peak, before, values.nbytes / 2**20


def quorant(trans, label, support, k, out):
    table = miners.read_transactions(trans)
    groups, seconds, peak, before = timed(
        lambda: miners.mine_rule_groups(table, int(label), int(support), int(k)))
    with open(out, "w") as rules:
        for group in groups:
            rules.write(f"{' '.join(map(str, group.items))} : {group.class_label} "
                        f"{group.confidence:.6f} {group.support}\n")
            rules.write("".join(f"{row} " for row in group.rows) + "\n")
    return seconds, peak, before, sum(row.nbytes for row in table.rows) / 2**20


if __name__ == "__main__":
    route = {"reg-clusters": belmise, "rule-groups": quorant}[sys.argv[1]]
    print("%.3f %.1f %.1f %.1f" % route(*sys.argv[2:]))
