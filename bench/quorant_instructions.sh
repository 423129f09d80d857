#!/usr/bin/env bash
# Instructions executed by three small real calls of the rule group miner, counted by
# valgrind's callgrind: a figure that does not move with the machine's load, for judging a
# change without timing noise (this machine has no hardware counters).
#
#   bench/quorant_instructions.sh [BUILD_DIR [OTHER_BUILD_DIR]]
#
# Each BUILD_DIR holds quorant-run (default: build). One line per call: the call and the
# instructions of each build; with two builds, how many times fewer the second executes
# than the first, and whether both wrote the same bytes. DATA_DIR overrides the data folder.
set -u
here=$(cd "$(dirname "$0")" && pwd)
builds=("${@:-build}")
data=$(readlink -f "${DATA_DIR:-$here/../../shared/data}")/trans
command -v valgrind > /dev/null || { echo "bench: valgrind is missing" >&2; exit 2; }
for b in "${builds[@]}"; do
    [ -x "$b/quorant-run" ] || { echo "bench: no quorant-run in $b" >&2; exit 2; }
done

# file, class label, support, PTRANS, NTRANS, NUMITEMS (KVALUE is 10)
calls="
all_bcrabl 0 52 74 37 1620
colon 1 36 40 22 271
lung 1 22 31 150 10238
"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one call of a build under callgrind in its own folder; prints the instruction count.
count_instructions() {
    local driver=$1 dir=$2
    shift 2
    mkdir -p "$dir"
    (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$driver" "$@" \
        2> callgrind.txt | sed 's/^Runtime: .*/Runtime/' > stdout.txt)
    sed -n 's/.*Collected : //p' "$dir/callgrind.txt"
    rm "$dir/callgrind.txt"
}

printf '%-28s' "call"
for b in "${builds[@]}"; do printf ' %16s' "$(basename "$b")"; done
[ ${#builds[@]} -eq 2 ] && printf ' %7s  %s' fewer outputs
printf '\n'
while read -r file label support ptrans ntrans numitems; do
    [ -n "$file" ] || continue
    printf '%-28s' "$file $label $support"
    counts=()
    for i in "${!builds[@]}"; do
        driver=$(readlink -f "${builds[$i]}/quorant-run")
        counts[$i]=$(count_instructions "$driver" "$work/$i" "$data/$file.trans" "$label" \
            "$support" "$ptrans" "$ntrans" "$numitems" 10 rules.txt)
        printf ' %16s' "${counts[$i]}"
    done
    if [ ${#builds[@]} -eq 2 ]; then
        same=identical
        diff -r "$work/0" "$work/1" > /dev/null || same=different
        awk -v a="${counts[0]//,/}" -v b="${counts[1]//,/}" 'BEGIN { printf " %6.2fx", a / b }'
        printf '  %s' "$same"
    fi
    printf '\n'
    rm -rf "$work/0" "$work/1"
done <<< "$calls"
