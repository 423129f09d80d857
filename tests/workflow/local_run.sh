#!/usr/bin/env bash
# The workflow on small data with two local cores: the summary tables hold one row per job
# with the expected figures, the job whose matrix the library cannot read fails with the
# library's message while the others finish, a search cut at 60,000 clusters says so, the
# folds are stratified, and a rerun after the bad path is fixed runs that job alone. Skipped
# where snakemake is missing.
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "$0")/prelude.sh"
data=$source_dir/data

run_workflow() {
  snakemake -s "$source_dir/workflow/Snakefile" -d "$work" --cores 2 --keep-going \
    --configfile "$1" --config build_dir="$build" > "$work/snakemake.out" 2>&1
}

# 500 genes x 10 conditions of random values: far more than 60,000 reg-clusters at a low
# threshold.
python3 -c 'import random
values = random.Random(1)
print("@data")
for gene in range(500):
    print(",".join("%.2f" % values.uniform(0, 10) for condition in range(10)))' \
  > "$work/crowded.matrix"
sed "s|@WORK@|$work|" "$here/config.yaml" > "$work/config.yaml"

# The tables without the run time, with the checkout's path made neutral.
without_runtime() {
  awk -f "$source_dir/workflow/scripts/without_runtime.awk" "$1" | sed "s|$source_dir|SOURCE|g"
}

check_table() {
  diff <(without_runtime "$work/results/$1") "$here/expected/$2" \
    || fail "results/$1 differs from expected/$2"
}

if run_workflow "$work/config.yaml"; then
  fail "the run with an unreadable matrix succeeded"
fi
bad_matrix=tests/fixtures/belmise/input-errors/blank.txt
message="Error: $source_dir/$bad_matrix: gene 0, condition 1: value cannot be read"
bad_job=$work/runs/belmise/unreadable/regthreshold0.2_MinGene3_MinC3_epsilon0.2
grep -qxF "$message" "$bad_job/run.log" || fail "run.log of the bad job lacks: $message"
grep -qF "$message" "$work/snakemake.out" || fail "snakemake's output lacks: $message"
[ ! -e "$bad_job/figures.tsv" ] || fail "the bad job left figures"
check_table belmise.partial.tsv belmise.tsv
check_table quorant.tsv quorant.tsv
[ ! -e "$work/results/belmise.tsv" ] || fail "a belmise summary despite the failed job"

# Cross-validation: the folds' sizes and the mean, whatever the classifier's accuracy.
cut -f1-4 "$work/results/crossval.tsv" | diff - "$here/expected/crossval.tsv" \
  || fail "results/crossval.tsv: folds differ from expected/crossval.tsv"
awk -F'\t' '$2 ~ /^[0-9]+$/ { sum += $6; n++; if ($7 != "ok") bad = 1 }
  $2 == "mean" { mean = $6 }
  END { exit (bad || n == 0 || sprintf("%.4f", sum / n) != mean) }' \
  "$work/results/crossval.tsv" || fail "results/crossval.tsv: a fold failed or the mean is wrong"
# Every sample is tested exactly once, and each class is spread over the folds within one.
tail -n +2 "$data/labelled/colon.labels.tsv" | sort > "$work/all_samples"
test_parts=("$work"/runs/crossval/colon/fold*/test.labels.tsv)
tail -q -n +2 "${test_parts[@]}" | sort | diff -q "$work/all_samples" - > /dev/null \
  || fail "the test parts do not hold every sample exactly once"
awk -F'\t' 'FNR > 1 { count[FILENAME, $2]++; classes[$2]; parts[FILENAME] }
  END { for (c in classes) { low = -1; high = 0
          for (p in parts) { n = count[p, c] + 0; if (low < 0 || n < low) low = n
                             if (n > high) high = n }
          if (high - low > 1) exit 1 } }' "${test_parts[@]}" \
  || fail "a class is not spread evenly over the folds"

# With the path fixed, a rerun runs the bad job alone and completes the tables.
touch "$work/before_rerun"
sed "s|$bad_matrix|tests/fixtures/belmise/input-errors/good.txt|" "$work/config.yaml" \
  > "$work/fixed.yaml"
run_workflow "$work/fixed.yaml" || fail "the rerun failed"
rerun=$(cd "$work" && find runs -name figures.tsv -newer before_rerun)
[ "$rerun" = "${bad_job#"$work/"}/figures.tsv" ] || fail "the rerun ran: $rerun"
diff <(without_runtime "$work/results/belmise.tsv" | grep -v '^unreadable') \
  <(grep -v '^unreadable' "$here/expected/belmise.tsv") || fail "the rerun changed finished rows"
[ ! -e "$work/results/belmise.partial.tsv" ] || fail "the partial table outlived the rerun"
without_runtime "$work/results/belmise.tsv" | grep -qxP 'unreadable\t0.2\t3\t3\t0.2\t0\tno\tok' \
  || fail "the rerun's belmise table lacks the fixed job"
[ -s "$work/results/belmise.svg" ] || fail "no plot after the rerun"
echo "workflow: tables, failed job, cut search, folds and rerun as expected"
