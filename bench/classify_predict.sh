#!/usr/bin/env bash
# classify predict on 1,000 samples: prostate (12,600 genes) replicated with 5% noise to a
# table of 1,000 samples (~74 MB), predicted with the model trained on the 102 prostate
# samples. Each build predicts ROUNDS times (default 3), old and new in turn; prints each
# wall time and peak resident memory (JVM start, reading the table and the model included),
# the median, the ratio old/new and whether the predictions are the same bytes.
#
#   bench/classify_predict.sh [BUILD_DIR] [OLD_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/measure.sh
build=$(cd "${1:-build}" && pwd)
old=${2:+$(cd "$2" && pwd)}
rounds=${ROUNDS:-3}
data=${MINERS_SHARED:-../shared}/data
[ -d "$data" ] || { echo "bench: no data folder at $data" >&2; exit 2; }
data=$(cd "$data" && pwd)/labelled
scratch=$(mktemp -d "$build/bench-predict.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/classes"
javac -d "$scratch/classes" -cp "$build/miners.jar" bench/java/ReplicatedSamples.java
java -cp "$scratch/classes:$build/miners.jar" ReplicatedSamples "$data/prostate.expr.tsv" \
  "$data/prostate.labels.tsv" class 10 "$scratch/p1000" 1000
classify=("$PWD/bench/cli_in_build.sh" ClassifyCommand)
MINERS_JAR=$build/miners.jar "${classify[@]}" train --model "$scratch/p102.model" >/dev/null \
  "$data/prostate.expr.tsv" "$data/prostate.labels.tsv"

builds=(new)
[ -n "$old" ] && builds=(old new)
jar_of() { if [ "$1" = new ]; then echo "$build/miners.jar"; else echo "$old/miners.jar"; fi; }
seconds() { awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<<"$1"; }

echo "| build | round | wall | peak MB | outcome |"
echo "|---|---|---|---|---|"
declare -A times
for round in $(seq "$rounds"); do
  for b in "${builds[@]}"; do
    MINERS_JAR=$(jar_of "$b") measure_call "$scratch/$b-$round" 600 "${classify[@]}" predict \
      --model "$scratch/p102.model" "$scratch/p1000.expr.tsv" "$scratch/p1000.labels.tsv"
    echo "| $b | $round | $wall | $peak_mb | $outcome, $(tail -n 1 "$scratch/$b-$round/stdout.txt") |"
    times[$b]+="$(seconds "$wall") "
  done
done
median() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo
for b in "${builds[@]}"; do echo "median wall, $b: $(median "${times[$b]}") s"; done
if [ -n "$old" ]; then
  awk -v o="$(median "${times[old]}")" -v n="$(median "${times[new]}")" \
    'BEGIN { printf "old/new: %.1f\n", o / n }'
  same=yes
  for round in $(seq "$rounds"); do
    for b in old new; do
      cmp -s "$scratch/old-1/stdout.txt" "$scratch/$b-$round/stdout.txt" || same=NO
      cmp -s "$scratch/old-1/stderr.txt" "$scratch/$b-$round/stderr.txt" || same=NO
    done
  done
  echo "Predictions and standard error of every run the same bytes: $same"
fi
