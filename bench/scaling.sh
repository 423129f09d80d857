#!/usr/bin/env bash
# Growth curves: CPU seconds (user + system, so that other load on the machine counts less
# than in wall time) against the size of the input, with the exponent b of the least-squares
# fit seconds = a * size^b on both logarithms, a gnuplot SVG per curve and a Markdown table.
#
#   bench/scaling.sh [BUILD_DIR] [OUT_DIR]
#
# belmise: subsets of all.matrix at 0.15 50 5 0.2 (nothing found, so search alone) on one
#   thread, run as one shard, which also prints the chains visited: the first GENES genes of
#   128 conditions, and the first CONDITIONS conditions of 2000 genes; seconds per chain
#   alongside.
# quorant: colon.trans (class 1, support 0.7 of its rows, k 10) made larger with
#   bench/replicate_trans.py: ROWS rows, and every item ITEMS times at 93 rows.
# classifier: bin/classify on lung, trained on the first SAMPLES samples of a fixed
#   interleaving of the classes, predicting 10 samples.
# Sizes can be set with BELMISE_GENES, BELMISE_CONDITIONS, QUORANT_ROWS, QUORANT_ITEMS and
# CLASSIFY_SAMPLES. OUT_DIR (default bench/scaling) receives the SVGs and table.md.
set -eu
source "$(dirname "$0")/prelude.sh"
out=$(realpath -m "${2:-$here/scaling}")
mkdir -p "$out"
cd "$work"
cmake --build "$build" --target belmise-run quorant-run > /dev/null

# Runs a command with its output in out.txt; prints its CPU seconds.
cpu_seconds() {
  /usr/bin/time -f "%U %S" -o time.txt "$@" > out.txt 2>&1 || { cat out.txt >&2; exit 1; }
  awk '{ printf "%.2f\n", $1 + $2 }' time.txt
}

# Fits seconds = a * size^b over the rows "size seconds ..." of a curve file; prints b.
exponent() {
  awk '$2 > 0 { x = log($1); y = log($2); n++; sx += x; sy += y; sxx += x * x; sxy += x * y }
       END { printf "%.2f\n", (n * sxy - sx * sy) / (n * sxx - sx * sx) }' "$1"
}

# A log-log plot of one curve with its fit.
plot() { # curve-file name x-label
  local b
  b=$(exponent "$1")
  gnuplot <<PLOT
set terminal svg size 560,400 dynamic enhanced font "sans,12"
set output "$out/$2.svg"
set logscale xy
set xlabel "$3"
set ylabel "CPU seconds"
set key top left
f(x) = a * x**$b
a = 1
fit log(f(x)) "$1" using 1:(log(\$2)) via a
plot "$1" using 1:2 with linespoints pointtype 7 title "$2", f(x) title sprintf("fit: size^{%.2f}", $b)
PLOT
}

table_row() { # curve-file name x-label
  printf '| %s | %s | %s | %s |\n' "$2" "$3" \
    "$(awk '{ printf "%s%s: %s s", (NR > 1 ? ", " : ""), $1, $2 }' "$1")" "$(exponent "$1")"
}

# ---- belmise
matrix=$data/matrix/all.matrix
subset() { # genes conditions
  awk -v genes="$1" -v conditions="$2" -F, 'BEGIN { OFS = "," }
    body { if (++n > genes) exit; NF = conditions; print; next }
    { print } /^@data/ { body = 1 }' "$matrix" > subset.matrix
}
belmise_point() { # genes conditions
  subset "$1" "$2"
  local seconds
  seconds=$(BELMISE_THREADS=1 cpu_seconds "$build/belmise-run" --shard 1/1 --trace trace \
    subset.matrix "$1" "$2" 0.15 50 5 0.2)
  local chains
  chains=$(sed -n 's/^Chains visited: //p' out.txt)
  echo "$seconds $chains $(awk -v s="$seconds" -v c="$chains" 'BEGIN { printf "%.2f", 1e6 * s / c }')"
}
for genes in ${BELMISE_GENES:-1000 2000 4000 8000}; do
  echo "$genes $(belmise_point "$genes" 128)"
done > belmise-genes.txt
for conditions in ${BELMISE_CONDITIONS:-16 32 64 128}; do
  echo "$conditions $(belmise_point 2000 "$conditions")"
done > belmise-conditions.txt

# ---- quorant
colon=$data/trans/colon.trans
quorant_point() { # rows items
  local positive negative numItems
  read -r positive negative numItems < <(python3 "$here/replicate_trans.py" "$colon" 271 1 "$1" "$2" 2>&1 > rows.trans)
  cpu_seconds "$build/quorant-run" rows.trans 1 $(((positive * 7 + 5) / 10)) "$positive" \
    "$negative" "$numItems" 10 rules.txt
  rm -f rules.txt status.tmp
}
for rows in ${QUORANT_ROWS:-100 124 140 155 170}; do
  echo "$rows $(quorant_point "$rows" 1)"
done > quorant-rows.txt
for items in ${QUORANT_ITEMS:-1 2 3 4}; do
  echo "$((items * 270)) $(quorant_point 93 "$items")"
done > quorant-items.txt

# ---- classifier
lung=$data/labelled/lung
# The samples of each class taken in turn, so that every prefix keeps the class shares.
tail -n +2 "$lung.labels.tsv" | awk -F'\t' 'NR == FNR { total[$2]++; next }
  { printf "%.6f\t%s\n", (count[$2]++ + 0.5) / total[$2], $0 }' - <(tail -n +2 "$lung.labels.tsv") \
  | sort -k1,1n -s | cut -f2- > interleaved.tsv
head -n 1 "$lung.labels.tsv" > test.labels.tsv
tail -n 10 interleaved.tsv >> test.labels.tsv
for samples in ${CLASSIFY_SAMPLES:-40 80 120 160}; do
  { head -n 1 "$lung.labels.tsv"; head -n "$samples" interleaved.tsv; } > train.labels.tsv
  echo "$samples $(cpu_seconds "$here/../bin/classify" "$lung.expr.tsv" train.labels.tsv \
    "$lung.expr.tsv" test.labels.tsv)"
done > classify-samples.txt

{
  echo "| curve | size | CPU seconds | exponent |"
  echo "|---|---|---|---|"
  table_row belmise-genes.txt belmise-genes "genes (128 conditions)"
  table_row belmise-conditions.txt belmise-conditions "conditions (2000 genes)"
  table_row quorant-rows.txt quorant-rows "rows (270 items)"
  table_row quorant-items.txt quorant-items "items (93 rows)"
  table_row classify-samples.txt classify-samples "training samples (lung)"
  echo
  echo "| belmise curve | size | chains visited | µs per chain |"
  echo "|---|---|---|---|"
  for curve in genes conditions; do
    awk -v name="belmise-$curve" '{ printf "| %s | %s | %s | %s |\n", name, $1, $3, $4 }' \
      "belmise-$curve.txt"
  done
} > "$out/table.md"
for curve in belmise-genes:genes belmise-conditions:conditions quorant-rows:rows \
  quorant-items:items classify-samples:"training samples"; do
  plot "${curve%%:*}.txt" "${curve%%:*}" "${curve#*:}" 2> /dev/null
done
cp belmise-*.txt quorant-*.txt classify-*.txt "$out/"
cat "$out/table.md"
