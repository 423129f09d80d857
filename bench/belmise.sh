#!/usr/bin/env bash
# Runs the reg-cluster miner on every real expression matrix with a few parameter settings
# and prints per run the wall time, the peak memory and the number of clusters found.
#
#   bench/belmise.sh [BUILD_DIR]
#
# BUILD_DIR holds belmise-run (default: build). Each run happens in a scratch folder and is
# stopped after BELMISE_BENCH_TIMEOUT seconds (default 600), then reported as "timeout".
# DATA_DIR overrides the data folder.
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
data=$(readlink -f "${DATA_DIR:-$here/../../shared/data}")/matrix
limit=${BELMISE_BENCH_TIMEOUT:-600}
driver=$build/belmise-run
[ -x "$driver" ] || { echo "bench: $driver is not an executable" >&2; exit 2; }
[ -d "$data" ] || { echo "bench: no data folder at $data" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }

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
    local dir="$work/$file-$threshold-$minGene-$minC-$epsilon"
    mkdir -p "$dir"
    (
        cd "$dir" || exit 1
        /usr/bin/time -v -o time.txt timeout "$limit" "$driver" "$data/$file.matrix" "$genes" \
            "$conditions" "$threshold" "$minGene" "$minC" "$epsilon" result.txt \
            > stdout.txt 2> stderr.txt
        echo $? > status.txt
    )
    local status wall peak clusters
    status=$(cat "$dir/status.txt")
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$dir/time.txt")
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$dir/time.txt")
    if [ "$status" = 124 ]; then
        clusters="timeout"
    elif [ "$status" != 0 ] || grep -q '^Error: ' "$dir/stdout.txt"; then
        clusters="failed (status $status)"
    else
        clusters=$(sed -n 's/^number of discovered clusters: \([0-9]*\)\.$/\1/p' "$dir/stdout.txt")
    fi
    printf '%-14s %-16s %10s %9s  %s\n' "$file" "$threshold $minGene $minC $epsilon" "$wall" \
        "$((peak / 1024))MB" "$clusters"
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
