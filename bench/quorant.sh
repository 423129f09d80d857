#!/usr/bin/env bash
# Runs the rule group miner on every labelled transaction file of the real data sets, for
# both class labels, and prints per run the wall time, the peak memory and the number of rule
# groups written.
#
#   bench/quorant.sh [BUILD_DIR] [high|low|both]
#
# BUILD_DIR holds quorant-run (default: build). The minimum support is the upper end of the
# data sets' range (0.9 x PTRANS) by default, the lower end (0.7 x PTRANS) with "low", or
# both. KVALUE is 10. Each run is stopped after QUORANT_BENCH_TIMEOUT seconds (default 600)
# and then reported as "timeout". MINERS_SHARED names the shared folder
# (default ../shared beside the checkout).
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-build}")
ends=${2:-high}
data=$(readlink -f "${MINERS_SHARED:-$here/../../shared}/data")/trans
limit=${QUORANT_BENCH_TIMEOUT:-600}
driver=$build/quorant-run
# shellcheck source=bench/measure.sh
. "$here/measure.sh"
require_bench_tools "$driver" "$data"
case $ends in high|low|both) ;; *) echo "bench: choose high, low or both" >&2; exit 2 ;; esac

# file, class label, PTRANS, NTRANS, NUMITEMS, support at the low and at the high end
runs="
all_bt 1 33 95 4343 23 30
all_bt 0 95 33 4343 67 86
all_bcrabl 1 37 74 1620 26 33
all_bcrabl 0 74 37 1620 52 67
golub 1 25 47 2037 18 23
golub 0 47 25 2037 33 42
golub_train 1 11 27 1739 8 10
golub_train 0 27 11 1739 19 24
golub_test 1 14 20 1739 10 13
golub_test 0 20 14 1739 14 18
colon 1 40 22 271 28 36
colon 0 22 40 271 15 20
prostate 1 52 50 3163 36 47
prostate 0 50 52 3163 35 45
lung 1 31 150 10238 22 28
lung 0 150 31 10238 105 135
"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One call in a fresh scratch folder; prints the result columns.
run_one() {
    local file=$1 label=$2 support=$3 ptrans=$4 ntrans=$5 numitems=$6
    local dir="$work/$file-$label-$support" groups
    measure_call "$dir" "$limit" "$driver" "$data/$file.trans" "$label" "$support" "$ptrans" \
        "$ntrans" "$numitems" 10 rules.txt
    groups=$outcome
    [ "$outcome" = ok ] && groups=$(head -n 1 "$dir/status.tmp")
    printf '%-12s %5s %7s %10s %9s  %s\n' "$file" "$label" "$support" "$wall" "${peak_mb}MB" \
        "$groups"
    rm -rf "$dir"
}

printf '%-12s %5s %7s %10s %9s  %s\n' "data set" "class" "support" "wall" "peak" "rule groups"
while read -r file label ptrans ntrans numitems low high; do
    [ -n "$file" ] || continue
    case $ends in
        high) supports=$high ;;
        low) supports=$low ;;
        both) supports="$high $low" ;;
    esac
    for support in $supports; do
        run_one "$file" "$label" "$support" "$ptrans" "$ntrans" "$numitems"
    done
done <<< "$runs"
