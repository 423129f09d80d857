#!/usr/bin/env bash
# Traces the merge must refuse, each with one line naming the file and the problem, status
# 1 and no result file; plans a shard must refuse alike, leaving no trace; shards that must
# leave no trace; and the shapes of dealing the identity tests only pass through (a shard
# dealt nothing, a shard whose store fills, a shard that reads the plan of a search that
# fills the store).
#
#   shard_traces.sh BUILD_DIR DATA_DIR
set -u
build=$(readlink -f "$1") data=$2
source "$(dirname "$0")/../prelude.sh"
shard() { # I/N TRACE DATAFILE args...
  local part=$1 trace=$2
  shift 2
  "$build/belmise-run" --shard "$part" --trace "$trace" "$@" > "$trace.out" 2> "$trace.err"
}

cp "$samples/matrix.txt" matrix.txt
sed '$ s/[0-9]$/7/' matrix.txt > other.txt
call=(8 5 0.2 3 3 0.2)
for i in 1 2 3; do shard "$i/3" "t$i" matrix.txt "${call[@]}"; done
shard 2/2 two2 matrix.txt "${call[@]}"
shard 3/3 params3 matrix.txt 8 5 0.2 3 3 0.3
shard 3/3 data3 other.txt "${call[@]}"
cp t2 t2copy
head -c -9 t3 > truncated
cp t3 flipped && printf '\x55' | dd of=flipped bs=1 seek=$(($(stat -c %s t3) - 30)) conv=notrunc 2>/dev/null
cp t3 version && printf '\x09' | dd of=version bs=1 seek=8 conv=notrunc 2>/dev/null

# traces given to the merge | the line it must print
while IFS='|' read -r traces expected; do
  [ -n "$traces" ] || continue
  # shellcheck disable=SC2086
  out=$("$build/belmise-merge" result.txt $traces)
  status=$?
  [ "$status" -eq 1 ] && [ "$out" = "$expected" ] && [ ! -e result.txt ]
  check "merge $traces: status $status, '$out' instead of '$expected'" $?
done <<'EOF_CASES'
t1 t2 missing|Error: missing: cannot open for reading
t1 t2 truncated|Error: truncated: truncated
t1 t2 flipped|Error: flipped: damaged: checksum differs
t1 t2 version|Error: version: trace format version not read by this build
t1 t2 matrix.txt|Error: matrix.txt: not a shard trace
t1 t2 params3|Error: params3: made with other parameters than t1
t1 t2 data3|Error: data3: made from another data file than t1
t1 two2 t3|Error: two2: one of another number of shards than t1
t1 t2 t2copy|Error: t2copy: the same shard as t2
t1 t2|Error: t1: shard 1 of 3, but 2 traces given
EOF_CASES

# Plans a shard must refuse: one line, status 1, no trace.
"$build/belmise-run" --plan 3 plan3 matrix.txt "${call[@]}" > plan3.out
"$build/belmise-run" --plan 2 plan2 matrix.txt "${call[@]}" > plan2.out
"$build/belmise-run" --plan 3 params matrix.txt 8 5 0.2 3 3 0.3 > params.out
"$build/belmise-run" --plan 3 otherdata other.txt "${call[@]}" > otherdata.out
head -c -9 plan3 > cutplan
cp plan3 flippedplan && printf '\x55' | dd of=flippedplan bs=1 seek=$(($(stat -c %s plan3) - 20)) conv=notrunc 2>/dev/null
# plan | the line the shard 1/3 of the call must print
while IFS='|' read -r plan expected; do
  [ -n "$plan" ] || continue
  "$build/belmise-run" --shard 1/3 --plan "$plan" --trace planned matrix.txt "${call[@]}" > planned.out
  status=$?
  out=$(tail -n 1 planned.out)
  [ "$status" -eq 1 ] && [ "$out" = "$expected" ] && [ -z "$(ls | grep '^planned\.part')" ] && [ ! -e planned ]
  check "shard with plan $plan: status $status, '$out' instead of '$expected'" $?
done <<'EOF_CASES'
missing|Error: missing: cannot open for reading
t1|Error: t1: not a shard plan
plan2|Error: plan2: made for another number of shards
params|Error: params: made with other parameters
otherdata|Error: otherdata: made from another data file
cutplan|Error: cutplan: truncated
flippedplan|Error: flippedplan: damaged: checksum differs
EOF_CASES

# The data file changed after the shards read it.
cp matrix.txt kept.txt && cp other.txt matrix.txt
out=$("$build/belmise-merge" result.txt t1 t2 t3)
[ "$out" = "Error: matrix.txt: not the data file the shards read (t1)" ] && [ ! -e result.txt ]
check "merge over a changed data file: '$out'" $?
cp kept.txt matrix.txt

# A shard that cannot run or cannot write leaves nothing behind.
"$build/belmise-run" --shard 1/2 --trace gone missing.txt "${call[@]}" > gone.out
[ $? -eq 1 ] && grep -q '^Error: missing.txt: ' gone.out
check "shard of a missing data file" $?
"$build/belmise-run" --shard 1/2 --trace no/such/dir/t matrix.txt "${call[@]}" > nodir.out
[ $? -eq 1 ] && grep -qx 'Error: no/such/dir/t: cannot open for writing' nodir.out
check "shard into a missing folder" $?
[ -z "$(ls gone* no 2>/dev/null | grep -v '\.out$')" ]
check "no trace or part of one left" $?

# Sixteen shards of a search with fewer tasks: some are dealt nothing, and merge as well.
for i in $(seq 1 16); do shard "$i/16" "s$i" matrix.txt "${call[@]}"; done
grep -q '^Shard [0-9]*/16: 0 of ' s*.out
check "a shard dealt nothing" $?
"$build/belmise-run" matrix.txt "${call[@]}" result.txt > single.out && mv result.txt single.txt
"$build/belmise-merge" result.txt $(seq -f "s%g" 1 16) > merged.out
cmp -s single.txt result.txt
check "sixteen shards merged" $?
rm -f result.txt

# The store fills inside the shards' tasks: each shard stops where its own store fills,
# and the merge stops at the same cluster as the single run.
yeast=$data/matrix/yeast_cc.matrix
if [ -f "$yeast" ]; then
  fills=(2884 17 0.05 3 6 1.0)
  for i in 1 2; do shard "$i/2" "y$i" "$yeast" "${fills[@]}"; done
  grep -q '^Stopped at task ' y1.out y2.out
  check "a shard stopped where its store filled" $?
  fewer='a larger MinGene (now 3) or MinC (now 6), or a larger regthreshold (now 0.05), finds fewer'
  grep -q "^Warning: a thread of this shard met as many clusters as a run stores (60000) at task [0-9]*, .*; $fewer\$" y1.err
  check "a filling shard names on standard error the parameters that find fewer" $?
  # A shard that reads the plan is dealt the tasks one that deals itself is.
  "$build/belmise-run" --plan 2 yplan "$yeast" "${fills[@]}" > yplan.out
  for i in 1 2; do
    "$build/belmise-run" --shard "$i/2" --plan yplan --trace "p$i" "$yeast" "${fills[@]}" > "p$i.out"
    cmp -s <(grep '^Shard ' "y$i.out") <(grep '^Shard ' "p$i.out")
    check "shard $i/2 with the plan dealt its tasks as without" $?
  done
  "$build/belmise-run" "$yeast" "${fills[@]}" result.txt > single.out && mv result.txt single.txt
  "$build/belmise-merge" result.txt y1 y2 > merged.out 2> merged.err
  grep -qx "Warning: the search stopped at the store's limit of 60000 clusters, so the result holds only the clusters met first; $fewer" merged.err
  check "the merge names on standard error the parameters that find fewer" $?
  cmp -s <(sed '/^Runtime/d; /^resultfile/d' single.out) <(sed '/^Runtime/d; /^resultfile/d' merged.out)
  check "the merge stops at the single run's 60000th cluster" $?
  cmp -s single.txt result.txt
  check "filled store's result file" $?
  "$build/belmise-merge" planned.txt p1 p2 > /dev/null
  cmp -s single.txt planned.txt
  check "filled store's result file from planned shards" $?
  grep -q 'Maximal Cluster Number is Reached' merged.out
  check "store filled" $?
else
  check "yeast_cc in $data" 1
fi
[ $fail -eq 0 ] && echo "shard traces: all cases passed"
exit $fail
