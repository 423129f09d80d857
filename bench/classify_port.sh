#!/usr/bin/env bash
# The classifier's core against an older build: on every labelled set of the shared data,
# both builds train with the same options, predict (golub's training set predicts its test
# set; every other set predicts itself) and cross-validate in 5 folds, for every class
# column of the labels; the model files and the outputs are compared byte for byte. Prints one line per set with both wall times and their ratio;
# exit status 1 when any byte differs.
#
#   bench/classify_port.sh OLD_BUILD_DIR [NEW_BUILD_DIR] [-- TRAINING OPTIONS]
# A build folder holds miners.jar and miners-tools.jar; OLD_BUILD_DIR may be a build of main
# from before the core moved to C++. MINERS_PORT_LOOSE=1 compares without comment lines and
# the prediction header line, for an old build that wrote neither.
set -uo pipefail
cd "$(dirname "$0")/.."
old=$(readlink -f "${1:?usage: classify_port.sh OLD_BUILD_DIR [NEW_BUILD_DIR] [-- OPTIONS]}")
shift
new=$(readlink -f build)
if [ $# -gt 0 ] && [ "$1" != "--" ]; then new=$(readlink -f "$1"); shift; fi
[ "${1:-}" = "--" ] && shift
options=("$@")
shared=${MINERS_SHARED:-../shared}
data=$(readlink -f "$shared/data/labelled")
[ -d "$data" ] || { echo "bench: no labelled data at $data" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
classify=(bench/cli_in_build.sh ClassifyCommand)
# Copies of the jars, so that a rebuild during the run touches neither.
for side in old new; do
  mkdir -p "$work/$side"
  cp "${!side}/miners.jar" "${!side}/miners-tools.jar" "$work/$side/"
done

# run SIDE NAME SET TEST COLUMN: trains on SET, predicts TEST; seconds of both on standard
# output.
run() {
  local side=$1 name=$2 set=$3 test=$4 column=$5 start end
  start=$(date +%s.%N)
  MINERS_JAR=$work/$side/miners.jar "${classify[@]}" train "${options[@]}" --column "$column" \
    --model "$work/$side/$name.model" "$data/$set.expr.tsv" "$data/$set.labels.tsv" \
    >"$work/$side/$name.train.out" 2>&1
  MINERS_JAR=$work/$side/miners.jar "${classify[@]}" predict --column "$column" \
    --model "$work/$side/$name.model" "$data/$test.expr.tsv" "$data/$test.labels.tsv" \
    >"$work/$side/$name.predict.out" 2>&1
  MINERS_JAR=$work/$side/miners.jar "${classify[@]}" cv --folds 5 "${options[@]}" \
    --column "$column" "$data/$set.expr.tsv" "$data/$set.labels.tsv" \
    >"$work/$side/$name.cv.out" 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

# Every labelled set with each class column its labels hold (all of them but "sample"):
# NAME SET TEST COLUMN.
cases() {
  local labels set test column
  for labels in "$data"/*.labels.tsv; do
    set=$(basename "$labels" .labels.tsv)
    [ "$set" = golub_test ] && continue
    test=$set
    [ "$set" = golub_train ] && test=golub_test
    for column in $(head -n 1 "$labels" | tr '\t' '\n' | grep -vx sample); do
      echo "$set.$column $set $test $column"
    done
  done
}

# comparable SIDE FILE: the file with its build folder's name replaced; with
# MINERS_PORT_LOOSE=1, also without comment lines and the prediction header line, for an
# old build that wrote neither.
comparable() {
  if [ "${MINERS_PORT_LOOSE:-0}" = 1 ]; then
    sed "s|$work/$1|BUILD|" "$2" | grep -v -e '^#' -e $'^sample\tpredicted\t'
  else
    sed "s|$work/$1|BUILD|" "$2"
  fi
}

differ=0
printf '%-20s %8s %8s %6s  %s\n' set.column old_s new_s ratio bytes
while read -r name set test column; do
  old_s=$(run old "$name" "$set" "$test" "$column")
  new_s=$(run new "$name" "$set" "$test" "$column")
  verdict=identical
  for file in model train.out predict.out cv.out; do
    a=$work/old/$name.$file b=$work/new/$name.$file
    if [ ! -e "$a" ] && [ ! -e "$b" ]; then
      verdict="identical, both without a $file"  # both refused the training alike
      continue
    fi
    if [ ! -e "$a" ] || [ ! -e "$b" ]; then
      verdict="only one $file"
      differ=1
      break
    fi
    if ! cmp -s <(comparable old "$a") <(comparable new "$b"); then
      verdict="$file differs"
      differ=1
      diff <(comparable old "$a") <(comparable new "$b") | head -5
      break
    fi
  done
  printf '%-20s %8.1f %8.1f %6.2f  %s\n' "$name" "$old_s" "$new_s" \
    "$(echo "$new_s / $old_s" | bc -l)" "$verdict"
done < <(cases)
exit $differ
