#!/usr/bin/env bash
# The workflow's shard target with two local cores: each search's merged result file and
# printed lines are those of one belmise-run call; a search whose shards fail fails the
# target with the library's message while the others finish; a rerun after a failed shard
# runs that shard and the merge alone. Skipped where snakemake is missing.
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/prelude.sh"
data=$source_dir/data
# name, matrix from the checkout, regthreshold MinGene MinC epsilon, shards, threads per shard
searches="
sample samples/matrix.txt 0.2 3 3 0.2 3 1
coherent tests/fixtures/belmise/cluster-found/data.txt 0.3 2 3 0.5 2 2
yeast {data}/matrix/yeast_cc.matrix 0.1 10 5 0.5 4 2
"
search() { # name file regthreshold MinGene MinC epsilon shards threads
  printf '    - {name: %s, file: "%s", regthreshold: %s, MinGene: %s, MinC: %s, epsilon: %s, shards: %s, threads: %s}\n' "$@"
}
{
  printf 'build_dir: %s\nshards:\n  searches:\n' "$build"
  while read -r line; do [ -z "$line" ] || search $line; done <<< "$searches"
} > "$work/good.yaml"
cp "$work/good.yaml" "$work/with_bad.yaml"
search unreadable tests/fixtures/belmise/input-errors/blank.txt 0.2 2 2 0.2 2 1 >> "$work/with_bad.yaml"

run_workflow() {
  snakemake -s "$source_dir/workflow/Snakefile" -d "$work" --cores 2 --keep-going \
    --configfile "$1" > "$work/snakemake.out" 2>&1
}

if run_workflow "$work/with_bad.yaml"; then
  fail "the run with an unreadable matrix succeeded"
fi
message="Error: $source_dir/tests/fixtures/belmise/input-errors/blank.txt: gene 0, condition 1: value cannot be read"
grep -qF "$message" "$work/snakemake.out" || fail "snakemake's output lacks: $message"
[ -z "$(ls "$work/runs/shards/unreadable" | grep trace)" ] || fail "a failed shard left a trace"
[ ! -e "$work/results/shards/unreadable.clusters.txt" ] || fail "a merge despite failed shards"

# Each merged search against one call with the same arguments and result path.
while read -r name file settings; do
  [ -n "$name" ] || continue
  read -r regthreshold MinGene MinC epsilon _ <<< "$settings"
  file=${file/\{data\}/$data}
  [ "${file:0:1}" = / ] || file=$source_dir/$file
  file=$(realpath -s "$file")
  shape=$(awk -F, 'found { print NR - start, NF; exit } /^@data/ { found = 1 }' "$file")
  genes=$(( $(wc -l < "$file") - $(grep -n '^@data' "$file" | cut -d: -f1) ))
  single=$work/single/$name
  mkdir -p "$single/results/shards"
  (cd "$single" && "$build/belmise-run" "$file" "$genes" "${shape#* }" "$regthreshold" \
    "$MinGene" "$MinC" "$epsilon" "results/shards/$name.clusters.txt" > stdout)
  cmp -s "$single/results/shards/$name.clusters.txt" "$work/results/shards/$name.clusters.txt" \
    || fail "$name: merged result file differs from one call's"
  cmp -s <(sed '/^Runtime: /d' "$single/stdout") \
    <(sed '/^Runtime: /d' "$work/results/shards/$name.stdout") \
    || fail "$name: merged output differs from one call's"
done <<< "$searches"

# A shard that failed leaves neither its trace nor the merge: the rerun runs that shard and
# the merge, nothing else.
rm "$work/runs/shards/sample/trace.2" "$work/results/shards/sample".*
touch "$work/before_rerun"
sleep 1
run_workflow "$work/good.yaml" || fail "the rerun failed"
rerun=$(cd "$work" && find runs results -type f -newer before_rerun -name 'trace.*' -o -type f -newer before_rerun -name '*.clusters.txt' | sort | tr '\n' ' ')
[ "$rerun" = "results/shards/sample.clusters.txt runs/shards/sample/trace.2 " ] \
  || fail "the rerun made: $rerun"
echo "workflow shards: merged bytes, failed shards and rerun as expected"
