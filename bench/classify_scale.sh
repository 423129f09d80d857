#!/usr/bin/env bash
# Training and prediction of the rule classifier at cohort scale: prostate (12,600 genes,
# 102 samples) replicated with 5% noise to 816 and 1,632 training samples, and 1,000 samples
# predicted with the model trained on 816. Prints wall time and peak resident memory of each
# command (scripts/classify, JVM start and reading the table included), then where the
# training time goes: the share of the JVM's samples (Java Flight Recorder) in each step.
#
#   bench/classify_scale.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/measure.sh
build=$(cd "${1:-build}" && pwd)
data=${MINERS_SHARED:-../shared}/data
[ -d "$data" ] || { echo "bench: no data folder at $data" >&2; exit 2; }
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
classify=$PWD/scripts/classify
export MINERS_JAR=$build/miners.jar
export JAVA_TOOL_OPTIONS="-Xmx8g"

echo "| command | samples | wall | peak MB | outcome |"
echo "|---|---|---|---|---|"
for n in 816 1632; do
  JAVA_TOOL_OPTIONS="-Xmx8g -XX:StartFlightRecording=filename=$scratch/train$n.jfr,settings=profile" \
    measure_call "$scratch/train$n" 3600 "$classify" train --model "$scratch/p$n.model" \
    "$scratch/p$n.expr.tsv" "$scratch/p$n.labels.tsv"
  echo "| train | $n | $wall | $peak_mb | $outcome |"
done
measure_call "$scratch/predict" 3600 "$classify" predict --model "$scratch/p816.model" \
  "$scratch/p1000.expr.tsv" "$scratch/p1000.labels.tsv"
echo "| predict (model of 816) | 1000 | $wall | $peak_mb | $outcome, $(tail -n 1 "$scratch/predict/stdout.txt") |"

# Each sample is counted for the innermost frame of the classifier's or the miner's code.
for n in 816 1632; do
  echo
  echo "Training on $n samples, share of the JVM's samples per step:"
  jfr print --events jdk.ExecutionSample,jdk.NativeMethodSample "$scratch/train$n.jfr" | awk '
    /^jdk\.(ExecutionSample|NativeMethodSample)/ { step = ""; total++ }
    step == "" && /line:/ {
      if ($0 ~ /RuleGroupMiner|NativeCalls|TransactionTable/) step = "mining (native miner and its files)"
      else if ($0 ~ /EntropyCuts|Discretisation/) step = "cut points"
      else if ($0 ~ /ShortRules|Rule\.measure/) step = "short rules"
      else if ($0 ~ /ExpressionTable|TabSeparatedReader|LabelledSamples/) step = "reading the table"
      else if ($0 ~ /ModelFile/) step = "writing the model"
      if (step != "") count[step]++
    }
    END { for (s in count) printf "  %-40s %5.1f %%\n", s, 100 * count[s] / total }' | sort -k2 -t'%' 
done
