#!/usr/bin/env bash
# Accuracy of the rule classifier beside Weka's J48, PART, JRip, SMO and random forest at
# their defaults, on the same splits: per data set, stratified splits of 2/3 for training and
# 1/3 for testing, one per seed (seeds 1 to 20), on golub (train and test pooled), colon,
# prostate, lung, all_bt and all_bcrabl, and golub's published split golub_train → golub_test.
# Weka gets every gene of the training part, as a user of Weka would give it.
#
#   bench/classify.sh [BUILD_DIR] [DATA SET ...]      data sets: golub golub_all colon ...
#
# Needs the jar (cmake --build BUILD_DIR) and Debian's weka package, which it installs when
# /usr/share/java/weka.jar is missing (as root, or through sudo). The accuracy table is
# printed as Markdown, with the rule classifier's lead over the best of J48, PART and JRip on
# each split; the miner's own lines are dropped with the scratch folder.
# Other training options for the rule classifier: CLASSIFY_OPTIONS="-Dsupport=0.5 -Dk=5
# -DrulesPerGroup=50 -DmaxGenes=100 -DcutDepth=2 -Dexceptions=1 -DrowsPerCall=30 -DmaxRules=0
# -DpoolBelowSamples=0";
# CLASSIFY_OPTIONS="-Dmethods=rules,J48,PART,JRip" runs only the methods named (by column
# head, "-" for a space: random-forest); "-Dseeds=1,2,3" chooses the splits. WEKA_CACHE=FILE
# keeps Weka's counts per split in FILE and reuses them, so that a study of the rule
# classifier's options runs Weka once.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
data=${MINERS_SHARED:-../shared}/data
weka_jar=/usr/share/java/weka.jar
if [ ! -f "$weka_jar" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "installing Debian's weka package for the comparison" >&2
  $sudo apt-get install -y --no-install-recommends weka >&2
fi
scratch=$(mktemp -d "$build/bench-classify.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/classes"
# A copy of the jar, so that a rebuild during the run cannot change it under the JVM.
cp "$build/miners.jar" "$scratch/miners.jar"
javac -d "$scratch/classes" -cp "$scratch/miners.jar" bench/java/*.java
java -Xmx4g ${CLASSIFY_OPTIONS:-} ${WEKA_CACHE:+-DwekaCache="$WEKA_CACHE"} -cp "$scratch/classes:$scratch/miners.jar" ClassifierComparison \
  "$data" "$weka_jar" "$scratch" "$@" 2>&1 >"$scratch/miner.log"
