#!/usr/bin/env bash
# The workflow's definition and its config check: on a config of the samples, snakemake
# --lint finds nothing to improve; mistakes in a config are each refused before any job
# runs, with one line that names the key and the problem. Skipped where snakemake is not
# installed.
set -euo pipefail
source "$(dirname "$0")/prelude.sh"

matrix_sweep='belmise: {regthreshold: [0.2], MinGene: [3], MinC: [3], epsilon: [0.2],
  matrices: [{name: s, file: samples/matrix.txt}]}'
quorant_sweep='quorant: {support_fractions: [0.5], k: [3],
  datasets: [{name: s, file: samples/transactions.txt}]}'

printf '%s\n' "$quorant_sweep" "$matrix_sweep" > "$work/config.yaml"
if ! snakemake -s "$source_dir/workflow/Snakefile" -d "$work" --lint \
     --configfile "$work/config.yaml" > "$work/out" 2>&1; then
  cat "$work/out"
  echo "FAIL: snakemake --lint has the suggestions above"
  exit 1
fi

# Each case: the config, then the line expected on Snakemake's output.
cases=(
  "belmise: {regthreshold: [0.2], MinGene: [3], MinC: [3],
     matrices: [{name: s, file: samples/matrix.txt}]}"
  "config: belmise: 'epsilon' is a required property"

  "${quorant_sweep/k: \[3\]/k: [five]}"
  "config: quorant.k[0]: 'five' is not of type 'integer'"

  "${matrix_sweep/MinGene:/MinGenes:}"
  "config: belmise: Additional properties are not allowed ('MinGenes' was unexpected)"

  "${quorant_sweep/name: s, /}"
  "config: quorant.datasets[0]: 'name' is a required property"

  "${quorant_sweep/samples\/transactions.txt/samples/missing.txt}"
  "quorant.datasets[0].file: $source_dir/samples/missing.txt: cannot open for reading"

  "${quorant_sweep/file: samples\/transactions.txt/file: samples/transactions.txt, classes: [7]}"
  "quorant.datasets[0].classes: $source_dir/samples/transactions.txt has no rows of class 7; its classes are 1, 0"

  "${matrix_sweep/samples\/matrix.txt/samples/transactions.txt, conditions: 5}"
  "belmise.matrices[0].file: $source_dir/samples/transactions.txt: 84 values are no whole number of genes of 5 conditions"

  "belmise: {regthreshold: [0.2], MinGene: [3], MinC: [3], epsilon: [0.2],
     matrices: [{name: s, file: samples/matrix.txt}, {name: s, file: samples/matrix.txt}]}"
  "belmise.matrices[1].name: s is taken by an earlier entry"
)

failures=0
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  printf '%s\n' "${cases[i]}" > "$work/config.yaml"
  if snakemake -s "$source_dir/workflow/Snakefile" -d "$work" -n \
       --configfile "$work/config.yaml" > "$work/out" 2>&1; then
    echo "FAIL: accepted: ${cases[i]}"
    failures=$((failures + 1))
  elif ! grep -qxF "${cases[i + 1]}" "$work/out"; then
    echo "FAIL: for ${cases[i]}"
    echo "  expected: ${cases[i + 1]}"
    echo "  got:"
    head -n 3 "$work/out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "workflow: lint clean; $((${#cases[@]} / 2)) config mistakes refused, each naming its key"
