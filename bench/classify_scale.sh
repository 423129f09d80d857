#!/usr/bin/env bash
# Training and prediction of the rule classifier at cohort scale: prostate (12,600 genes,
# 102 samples) replicated with 5% noise to 816 and 1,632 training samples, and 1,000 samples
# predicted with the model trained on 816. Prints wall time and peak resident memory of each
# command (bin/classify, JVM start and reading the table included), with OLD_BUILD_DIR's
# beside and whether its models are the same bytes; then two rule learners of the weka
# package (JRip, J48) on the same 1,632 training samples as ARFF; then where the training
# time goes, as the core's steps print it (MINERS_CLASSIFY_TIMINGS). The core runs on
# QUORANT_THREADS threads, else on the machine's cores.
#
#   bench/classify_scale.sh [BUILD_DIR] [OLD_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/measure.sh
build=$(cd "${1:-build}" && pwd)
old=${2:+$(cd "$2" && pwd)}
data=${MINERS_SHARED:-../shared}/data
weka=/usr/share/java/weka.jar
[ -d "$data" ] || { echo "bench: no data folder at $data" >&2; exit 2; }
[ -f "$weka" ] || { echo "bench: $weka is missing (apt-get install weka)" >&2; exit 2; }
data=$(cd "$data" && pwd)
scratch=$(mktemp -d "$build/bench-scale.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/classes"
javac -d "$scratch/classes" -cp "$build/miners.jar" bench/java/ReplicatedSamples.java
replicate() { # COPIES NAME [COUNT]
  java -cp "$scratch/classes:$build/miners.jar" ReplicatedSamples \
    "$data/labelled/prostate.expr.tsv" "$data/labelled/prostate.labels.tsv" class "$@"
}
replicate 8 "$scratch/p816"
replicate 16 "$scratch/p1632"
replicate 10 "$scratch/p1000" 1000
python3 bench/labelled_arff.py "$scratch/p1632.expr.tsv" "$scratch/p1632.labels.tsv" \
  "$scratch/p1632.arff"
classify=("$PWD/bench/cli_in_build.sh" ClassifyCommand)
export JAVA_TOOL_OPTIONS="-Xmx8g"

builds=(new)
[ -n "$old" ] && builds=(old new)
jar_of() { if [ "$1" = new ]; then echo "$build/miners.jar"; else echo "$old/miners.jar"; fi; }

echo "| command | samples | build | wall | peak MB | outcome |"
echo "|---|---|---|---|---|---|"
for n in 816 1632; do
  for b in "${builds[@]}"; do
    MINERS_JAR=$(jar_of "$b") MINERS_CLASSIFY_TIMINGS=1 measure_call "$scratch/$b-train$n" 3600 \
      "${classify[@]}" train --model "$scratch/$b-p$n.model" "$scratch/p$n.expr.tsv" \
      "$scratch/p$n.labels.tsv"
    echo "| train | $n | $b | $wall | $peak_mb | $outcome |"
  done
done
for b in "${builds[@]}"; do
  MINERS_JAR=$(jar_of "$b") measure_call "$scratch/$b-predict" 3600 "${classify[@]}" predict \
    --model "$scratch/$b-p816.model" "$scratch/p1000.expr.tsv" "$scratch/p1000.labels.tsv"
  echo "| predict (model of 816) | 1000 | $b | $wall | $peak_mb | $outcome, $(tail -n 1 "$scratch/$b-predict/stdout.txt") |"
done
for learner in rules.JRip trees.J48; do
  measure_call "$scratch/weka-$learner" 3600 java -cp "$weka" "weka.classifiers.$learner" \
    -t "$scratch/p1632.arff" -no-cv
  echo "| weka $learner (build, test on training) | 1632 | - | $wall | $peak_mb | $outcome |"
done

if [ -n "$old" ]; then
  echo
  for n in 816 1632; do
    if cmp -s "$scratch/old-p$n.model" "$scratch/new-p$n.model"; then same=yes; else same=NO; fi
    echo "Models of $n samples, old and new the same bytes: $same"
  done
  if cmp -s "$scratch/old-predict/stdout.txt" "$scratch/new-predict/stdout.txt"; then same=yes; else same=NO; fi
  echo "Predictions of 1000 samples, old and new the same bytes: $same"
fi

# The core's steps; the rest of the wall time is the JVM, reading the table and the model.
for n in 816 1632; do
  echo
  echo "Training on $n samples, the core's steps (new build, wall seconds; summed over threads where marked):"
  grep '^classifier training:' "$scratch/new-train$n/stderr.txt" | sed 's/^classifier training: /  /'
done
