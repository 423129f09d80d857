#!/usr/bin/env bash
# Accuracy of the rule classifier beside a nearest-centroid baseline and Weka's J48 and SMO
# on the same folds: 10-fold stratified cross-validation on colon, prostate, lung, all_bt and
# all_bcrabl, and golub_train → golub_test.
#
#   bench/classify.sh [BUILD_DIR] [DATA SET ...]
#
# Needs the jar (cmake --build BUILD_DIR) and Debian's weka package, which it installs when
# /usr/share/java/weka.jar is missing (as root, or through sudo). The accuracy table is
# printed as Markdown; the miner's own lines are dropped with the scratch folder.
# Other training options for the rule classifier: CLASSIFY_OPTIONS="-Dsupport=0.5 -Dk=5
# -DrulesPerGroup=50".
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
java -Xmx4g ${CLASSIFY_OPTIONS:-} -cp "$scratch/classes:$scratch/miners.jar" ClassifierComparison \
  "$data" "$weka_jar" "$scratch" "$@" 2>&1 >"$scratch/miner.log"
