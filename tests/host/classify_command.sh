#!/usr/bin/env bash
# scripts/classify end to end: the hand-worked fixture gives its expected bytes, bad input
# exits 1 with one line naming the file, bad arguments exit 2 with the usage, and on the
# shared golub split every test sample gets a line and the accuracy line closes the output.
#   classify_command.sh SOURCE_DIR BUILD_DIR DATA_DIR
set -uo pipefail
source_dir=$1 data=$3
export MINERS_JAR=$2/miners.jar
classify=$source_dir/scripts/classify
fixture=$source_dir/tests/fixtures/classify
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failed=0

fail() { echo "FAIL: $*"; failed=1; }

"$classify" "$fixture/train.expr.tsv" "$fixture/train.labels.tsv" "$fixture/test.expr.tsv" \
  "$fixture/test.labels.tsv" >out.txt 2>err.txt || fail "fixture: exit status $?"
cmp -s out.txt "$fixture/expected.stdout" || { fail "fixture output differs"; diff out.txt "$fixture/expected.stdout"; }
[ ! -s err.txt ] || fail "fixture wrote to standard error: $(cat err.txt)"
[ ! -e status.tmp ] || fail "status.tmp left in the working directory"

# bad input: expected status, then a text the one error line must hold
printf 'probe\th1\nG1\tx\n' >bad_value.tsv
printf 'probe\th1\th2\nG9\t1\t2\n' >no_genes.tsv
check() {
  local want=$1 text=$2; shift 2
  "$classify" "$@" >out.txt 2>err.txt
  local status=$?
  [ "$status" -eq "$want" ] || fail "$*: exit status $status, expected $want"
  grep -qF -- "$text" err.txt || fail "$*: message lacks '$text': $(cat err.txt)"
  [ ! -s out.txt ] || fail "$*: wrote to standard output"
}
train=("$fixture/train.expr.tsv" "$fixture/train.labels.tsv")
check 1 "missing.tsv: cannot open for reading" missing.tsv "$fixture/train.labels.tsv" "$fixture/test.expr.tsv"
check 1 "bad_value.tsv: line 2: sample 1: not a number: 'x'" bad_value.tsv "$fixture/train.labels.tsv" "$fixture/test.expr.tsv"
check 1 "no_genes.tsv: gene 'G1' of the training data is missing" "${train[@]}" no_genes.tsv
check 1 "needs the columns 'sample' and 'subtype'" --column subtype "${train[@]}" "$fixture/test.expr.tsv"
check 2 "usage: classify" "${train[@]}"
check 2 "--k needs a number: 'many'" --k many "${train[@]}" "$fixture/test.expr.tsv"

golub=$data/labelled
if [ -f "$golub/golub_train.expr.tsv" ]; then
  "$classify" "$golub/golub_train.expr.tsv" "$golub/golub_train.labels.tsv" \
    "$golub/golub_test.expr.tsv" "$golub/golub_test.labels.tsv" >out.txt || fail "golub: exit status $?"
  [ "$(grep -c $'^[0-9]*\t\(ALL\|AML\)\t.' out.txt)" -eq 34 ] || fail "golub: not 34 prediction lines"
  tail -n 1 out.txt | grep -qE '^accuracy: [0-9]+/34$' || fail "golub: last line $(tail -n 1 out.txt)"
fi
exit "$failed"
