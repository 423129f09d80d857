#!/usr/bin/env bash
# Accuracy of the rule classifier beside a nearest-centroid baseline and Weka's J48 and SMO
# on the same folds: 10-fold stratified cross-validation on colon, prostate, lung, all_bt and
# all_bcrabl, and golub_train → golub_test.
#
#   bench/classify.sh [BUILD_DIR] [DATA SET ...]
#
# Needs the jar (cmake --build BUILD_DIR) and Debian's weka package, which it installs when
# /usr/share/java/weka.jar is missing (as root, or through sudo). The accuracy table is
# printed as Markdown; the miner's own lines go to BUILD_DIR/bench-classify/miner.log.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
data=${DATA_DIR:-../shared/data}
[ -d "$data" ] || data=/work/shared/data
weka_jar=/usr/share/java/weka.jar
if [ ! -f "$weka_jar" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "installing Debian's weka package for the comparison" >&2
  $sudo apt-get install -y --no-install-recommends weka >&2
fi
scratch=$build/bench-classify
rm -rf "$scratch" && mkdir -p "$scratch/classes"
javac -d "$scratch/classes" -cp "$build/miners.jar" bench/java/*.java
java -Xmx4g -cp "$scratch/classes:$build/miners.jar" ClassifierComparison \
  "$data" "$weka_jar" "$scratch" "$@" 2>&1 >"$scratch/miner.log"
