#!/usr/bin/env bash
# Makes COUNT calls of each library in one process, on the bundled samples and on one real
# data set each, and prints the resident memory after call 10 and after the last call.
# Repeated calls must keep no memory, so the two figures should stay within a few pages.
#
#   bench/repeated_calls.sh [BUILD_DIR] [COUNT]
#
# BUILD_DIR is a configured build folder (default: build); the helper program is built there
# on demand. COUNT defaults to 1000. MINERS_SHARED names the shared folder
# (default ../shared beside the checkout).
set -eu
source "$(dirname "$0")/prelude.sh"
count=${2:-1000}
cmake --build "$build" --target repeated-calls > /dev/null
cd "$work"

# name, library, data file, the call's numeric arguments
runs="
samples quorant $samples/transactions.txt 1 3 6 6 13 3
samples belmise $samples/matrix.txt 8 5 0.2 3 3 0.2
colon quorant $data/trans/colon.trans 1 36 40 22 271 10
yeast_cc belmise $data/matrix/yeast_cc.matrix 2884 17 0.2 20 4 0.3
"
printf '%-10s %-8s %6s %16s %16s\n' data library calls "after 10 (KB)" "after last (KB)"
while read -r name library file args; do
    [ -n "$name" ] || continue
    [ -f "$file" ] || { echo "$name: $file is missing, skipped"; continue; }
    # shellcheck disable=SC2086
    report=$("$build/repeated-calls" "$count" "$library" "$file" $args out.txt 2>&1 > /dev/null)
    after10=$(sed -n 's/^after 10 calls: \([0-9]*\) KB.*/\1/p' <<< "$report")
    last=$(sed -n "s/^after $count calls: \([0-9]*\) KB.*/\1/p" <<< "$report")
    printf '%-10s %-8s %6s %16s %16s\n' "$name" "$library" "$count" "$after10" "$last"
done <<< "$runs"
