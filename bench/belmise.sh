#!/usr/bin/env bash
# Runs the reg-cluster miner on every real expression matrix with a few parameter settings
# and prints per run the wall time, the peak memory and the number of clusters found.
#
#   bench/belmise.sh [BUILD_DIR]
#
# BUILD_DIR holds belmise-run (default: build). Each run happens in a scratch folder and is
# stopped after BELMISE_BENCH_TIMEOUT seconds (default 600), then reported as "timeout".
# MINERS_SHARED names the shared folder
# (default ../shared beside the checkout).
#
# The settings (regthreshold, MinGene, MinC, epsilon) go from strict to permissive; each
# finishes within about half a minute on a 2-core machine:
#   0.3 10 4 0.5   large steps, small clusters: few candidates survive the first steps
#   0.2 20 4 0.3   the middle of the usual ranges
#   0.15 30 4 0.2  smaller steps, larger and more coherent clusters
#   0.1 10 5 0.5   permissive: fills the store (60000 clusters) on the ALL matrices
#   0.2 50 5 0.3   large clusters: the candidate counts prune almost everything early
# Lower thresholds with MinC 5 or more and small epsilon (for example 0.1 50 6 0.1) search
# for minutes on the 12625-gene matrix without finding a cluster; they are left out.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-build}")
data=$(readlink -f "${MINERS_SHARED:-$here/../../shared}/data")/matrix
limit=${BELMISE_BENCH_TIMEOUT:-600}
driver=$build/belmise-run
# shellcheck source=bench/measure.sh
. "$here/measure.sh"
require_bench_tools "$driver" "$data"

# file, numGenes, numConditions
matrices="
yeast_cc 2884 17
yeast_cc_2882 2882 17
all_top2000 2000 128
all 12625 128
"
settings="
0.3 10 4 0.5
0.2 20 4 0.3
0.15 30 4 0.2
0.1 10 5 0.5
0.2 50 5 0.3
"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One call in a fresh scratch folder; prints the result columns.
run_one() {
    local file=$1 genes=$2 conditions=$3 threshold=$4 minGene=$5 minC=$6 epsilon=$7
    local dir="$work/$file-$threshold-$minGene-$minC-$epsilon" clusters
    measure_call "$dir" "$limit" "$driver" "$data/$file.matrix" "$genes" "$conditions" \
        "$threshold" "$minGene" "$minC" "$epsilon" result.txt
    clusters=$outcome
    [ "$outcome" = ok ] &&
        clusters=$(sed -n 's/^number of discovered clusters: \([0-9]*\)\.$/\1/p' "$dir/stdout.txt")
    printf '%-14s %-16s %10s %9s  %s\n' "$file" "$threshold $minGene $minC $epsilon" "$wall" \
        "${peak_mb}MB" "$clusters"
    rm -rf "$dir"
}

printf '%-14s %-16s %10s %9s  %s\n' "matrix" "thr gen C eps" "wall" "peak" "clusters"
while read -r file genes conditions; do
    [ -n "$file" ] || continue
    while read -r threshold minGene minC epsilon; do
        [ -n "$threshold" ] || continue
        run_one "$file" "$genes" "$conditions" "$threshold" "$minGene" "$minC" "$epsilon"
    done <<< "$settings"
done <<< "$matrices"
