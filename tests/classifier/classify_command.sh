#!/usr/bin/env bash
# bin/classify end to end: the hand-worked fixture gives its expected bytes through the
# train-and-test form and through train → predict with the saved model, and with that model
# as written before its rules were numbered; the rule budget; cv and --help of every
# command work; bad input exits 1 with one line naming the file; bad arguments exit 2 with the
# usage; missing genes and values are counted; a model without genes predicts its most
# frequent class; on the golub split of data/ every test sample
# gets a line and the accuracy line closes the output.
#   classify_command.sh SOURCE_DIR BUILD_DIR DATA_DIR
set -uo pipefail
source_dir=$1 data=$3
export MINERS_JAR=$2/miners.jar
classify=$source_dir/bin/classify
fixture=$source_dir/tests/fixtures/classify
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failed=0

fail() { echo "FAIL: $*"; failed=1; }
train=("$fixture/train.expr.tsv" "$fixture/train.labels.tsv")
test=("$fixture/test.expr.tsv" "$fixture/test.labels.tsv")

# expect FILE COMMAND...: exit status 0, standard output equal to FILE, nothing on standard error
expect() {
  local want=$1; shift
  "$classify" "$@" >out.txt 2>err.txt || fail "$*: exit status $?"
  cmp -s out.txt "$want" || { fail "$*: output differs"; diff out.txt "$want"; }
  [ ! -s err.txt ] || fail "$*: wrote to standard error: $(cat err.txt)"
}
expect "$fixture/expected.stdout" "${train[@]}" "${test[@]}"
"$classify" train --model model.txt "${train[@]}" >/dev/null
cmp -s model.txt "$fixture/expected.model" || fail "train: model differs from expected.model"
expect "$fixture/expected.stdout" predict --model model.txt "${test[@]}"
# Files saved on Windows: a byte order mark and CRLF line ends give the same model.
printf '\357\273\277' | cat - "$fixture/train.labels.tsv" | sed 's/$/\r/' >windows.labels.tsv
"$classify" train --model windows.model "$fixture/train.expr.tsv" windows.labels.tsv >/dev/null \
  || fail "train with a byte order mark: exit status $?"
cmp -s windows.model "$fixture/expected.model" || fail "train with a byte order mark: model differs"
# A model written before its rules were numbered in comments numbers them alike.
grep -v '^# rule [0-9]' "$fixture/expected.model" >unnumbered.model
expect "$fixture/expected.stdout" predict --model unnumbered.model "${test[@]}"
# One rule a class from a single search; the pooled searches each keep their own.
"$classify" train --max-rules 1 --pool-below 0 --model budget.model "${train[@]}" >out.txt || fail "train --max-rules: exit status $?"
grep -qF 'budget.model: 1 genes, 1 rules for healthy, 1 rules for sick' out.txt || fail "train --max-rules: $(cat out.txt)"
"$classify" train --max-rules 1 --model budget.model "${train[@]}" >out.txt || fail "train --max-rules, pooled: exit status $?"
grep -qF 'budget.model: 2 genes, 2 rules for healthy, 2 rules for sick' out.txt || fail "train --max-rules, pooled: $(cat out.txt)"
[ ! -e status.tmp ] || fail "status.tmp left in the working directory"

"$classify" cv --folds 5 --seed 3 "${train[@]}" >out.txt 2>err.txt || fail "cv: exit status $?"
[ "$(grep -c '^fold [1-5]: [0-9]*/2 ' out.txt)" -eq 5 ] || fail "cv: not 5 fold lines: $(cat out.txt)"
tail -n 1 out.txt | grep -qE '^accuracy: [0-9]+/10$' || fail "cv: last line $(tail -n 1 out.txt)"

for command in "" train predict cv; do
  "$classify" $command --help >out.txt 2>err.txt || fail "$command --help: exit status $?"
  grep -q "^Usage: classify $command" out.txt || fail "$command --help: no usage: $(cat out.txt err.txt)"
done

# G1 missing in m1, G3 in m2: the rules of the other gene decide; standard error says so.
printf 'probe\tm1\tm2\nG3\t21\t\nG1\tNA\t14\n' >missing.tsv
"$classify" predict --model model.txt missing.tsv >out.txt 2>err.txt || fail "missing: exit status $?"
grep -qF 'missing.tsv: 2 of 2 samples lack some of the model'"'"'s 2 genes, whose rules did not fire (missing per sample: m1 (1), m2 (1))' err.txt \
  || fail "missing: $(cat err.txt)"
printf 'sample\tpredicted\tdeciding rule\tfired rules\nm1\thealthy\tG3 in (-inf, 30.5] => healthy (confidence 1.000, support 5)\t2\nm2\tsick\tG1 in (8, inf) => sick (confidence 1.000, support 5)\t3\n' \
  | cmp -s - out.txt || fail "missing: $(cat out.txt)"

# bad input: expected status, then a text the one error line must hold
printf 'probe\th1\nG1\tx\n' >bad_value.tsv
printf 'probe\th1\th2\nG9\t1\t2\n' >no_genes.tsv
printf 'probe\tG1\tG3\nt1\t2\t21\n' >transposed.tsv
printf 'probe\tt1\tt1\nG1\t2\t3\n' >twice.tsv
printf 'sample\tclass\nt1\thealthy\nt9\tsick\nt1\tsick\n' >labels_twice.tsv
printf 'sample\tclass\nt1\thealthy\nt9\tsick\n' >labels_unknown.tsv
printf 'probe\tm3\tm4\nG1\tNaN\t2\nG3\tNA\t21\n' >all_missing.tsv
printf 'sample\tclass\nm3\thealthy\nm4\thealthy\n' >all_missing.labels.tsv
printf 'probe\tm3\tm4\nG1\tNaN\t\nG3\tNA\tNA\n' >no_value.tsv
printf 'probe\tt1\nG1\t2\n' | gzip -c >compressed.tsv
printf 'probe\tt1\nG\3511\t2\n' >latin1.tsv
printf 't1\tt2\nG1\t2\t3\n' >short_header.tsv
sed 's/^h5\thealthy/h5\tHealthy/' "$fixture/train.labels.tsv" >labels_typo.tsv
printf 'sample\tclass\nt1\thealthy\nt2\till\n' >labels_foreign.tsv
sed 's/G3 in (30.5, inf)/G3 in (31, inf)/' model.txt >damaged.txt
{ cat model.txt; printf 'rule\t5\t0\t1.000\tG1 in (8, inf)\n'; } >after_end.txt
{ cat "$fixture/train.expr.tsv"; grep '^G1' "$fixture/train.expr.tsv"; } >gene_twice.tsv
head -n 1 "$fixture/train.expr.tsv" >header_only.tsv
sed 's/$/\t/' "$fixture/test.expr.tsv" >trailing_tab.tsv
printf 'probe\tt1\nG1\t3.2f\n' >suffix.tsv
sed 's/\tsick$/\thealthy/' "$fixture/train.labels.tsv" >one_class.tsv
printf 'probe\tt1\nG1\t2\n' | iconv -t utf-16 >utf16.tsv
mkdir folder
printf 'sample\tclass\tclass\nt1\thealthy\tsick\n' >column_twice.tsv
printf 'probe\t"t1"\n"G1"\t2\n' >quoted.tsv
mkfifo fifo.model
check() {
  local want=$1 text=$2; shift 2
  "$classify" "$@" >out.txt 2>err.txt
  local status=$?
  [ "$status" -eq "$want" ] || fail "$*: exit status $status, expected $want"
  grep -qF -- "$text" err.txt || fail "$*: message lacks '$text': $(cat err.txt)"
  [ ! -s out.txt ] || fail "$*: wrote to standard output"
}
check 1 "absent.tsv: cannot open for reading" absent.tsv "$fixture/train.labels.tsv" "$fixture/test.expr.tsv"
check 1 "bad_value.tsv: line 2: sample 1: not a number: 'x'" bad_value.tsv "$fixture/train.labels.tsv" "$fixture/test.expr.tsv"
check 1 "no_genes.tsv: none of the model's 2 genes is a row of the table" predict --model model.txt no_genes.tsv
check 1 "transposed.tsv: none of the model's 2 genes is a row of the table (its header names model genes: the table seems to have samples as rows; transpose it" predict --model model.txt transposed.tsv
check 1 "compressed.tsv: gzip-compressed; expected UTF-8 text, not compressed" predict --model model.txt compressed.tsv
check 1 "compressed.tsv: gzip-compressed; expected UTF-8 text, not compressed" predict --model compressed.tsv "$fixture/test.expr.tsv"
check 1 "latin1.tsv: not UTF-8 text; expected UTF-8 text" predict --model model.txt latin1.tsv
check 1 "short_header.tsv: line 2: 3 fields, the header has 2 (the header seems to lack a name for the first column" predict --model model.txt short_header.tsv
check 1 "test.labels.tsv: line 2: sample 1: not a number: 'healthy' (this looks like a labels file" predict --model model.txt "$fixture/test.labels.tsv"
check 1 "labels_typo.tsv: class 'Healthy' has 1 training sample; a class needs 2 or more" train --model typo.model "$fixture/train.expr.tsv" labels_typo.tsv
check 1 "labels_foreign.tsv: classes the model does not know: 'ill'; the model's classes: 'healthy', 'sick'" predict --model model.txt "$fixture/test.expr.tsv" labels_foreign.tsv
check 2 "unknown command 'bogus'; the commands are train, predict and cv" bogus
check 1 "twice.tsv: line 1: sample ids given twice: 't1'" predict --model model.txt twice.tsv
check 1 "labels_twice.tsv: samples given twice: 't1'" predict --model model.txt "$fixture/test.expr.tsv" labels_twice.tsv
check 1 "labels_unknown.tsv: 1 of 2 samples are no column of the expression table: 't9'" predict --model model.txt "$fixture/test.expr.tsv" labels_unknown.tsv
check 1 "damaged.txt: line 20: condition 'G3 in (31, inf)': bounds are not adjacent cut points of 'G3'" predict --model damaged.txt "$fixture/test.expr.tsv"
check 1 "no_folder/model.txt: cannot write the model (its folder does not exist)" train --model no_folder/model.txt "${train[@]}"
check 1 "after_end.txt: line 22: a line after 'end'" predict --model after_end.txt "$fixture/test.expr.tsv"
check 1 "gene_twice.tsv: line 5: gene id given twice: 'G1'" train --model m.txt gene_twice.tsv "$fixture/train.labels.tsv"
check 1 "no_value.tsv: no value: every cell is missing" train --model m.txt no_value.tsv all_missing.labels.tsv
check 1 "header_only.tsv: no gene line after the header" train --model m.txt header_only.tsv "$fixture/train.labels.tsv"
check 1 "trailing_tab.tsv: line 1: sample 5 has no id (a tab at the end of the lines?)" predict --model model.txt trailing_tab.tsv
check 1 "suffix.tsv: line 2: sample 1: not a number: '3.2f'" predict --model model.txt suffix.tsv
sed 's/\tsick$/\t?/' "$fixture/train.labels.tsv" >question_mark.tsv
check 1 "question_mark.tsv: class '?' is the mark of a sample without prediction; rename it" train --model m.txt "$fixture/train.expr.tsv" question_mark.tsv
check 1 "one_class.tsv: every sample is of class 'healthy'; training needs two classes or more" train --model m.txt "$fixture/train.expr.tsv" one_class.tsv
check 1 "utf16.tsv: UTF-16 text; expected UTF-8 text, not compressed (convert it, for instance with iconv -f utf-16" predict --model model.txt utf16.tsv
check 1 "folder: a folder; expected a file" predict --model folder "$fixture/test.expr.tsv"
check 1 "fifo.model: cannot write the model (not a regular file)" train --model fifo.model "${train[@]}"
[ -p fifo.model ] || fail "train --model fifo.model: the pipe was replaced"
cp "$fixture/train.labels.tsv" own.labels.tsv
check 1 "own.labels.tsv: cannot write the model over its input own.labels.tsv" train --model own.labels.tsv "$fixture/train.expr.tsv" own.labels.tsv
cmp -s own.labels.tsv "$fixture/train.labels.tsv" || fail "train --model LABELS: the labels were overwritten"
check 1 "needs the columns 'sample' and 'subtype'; its columns: 'sample', 'class'" --column subtype "${train[@]}" "$fixture/test.expr.tsv"
check 1 "quoted.tsv: none of the model's 2 genes is a row of the table (the table's ids stand in double quotes, as R's write.table writes them: write it with quote = FALSE)" predict --model model.txt quoted.tsv
check 1 "test.labels.tsv: 4 of 4 samples are no column of the expression table: 't1', 't2', 't3', 't4' (the table's ids stand in double quotes" predict --model model.txt quoted.tsv "$fixture/test.labels.tsv"
check 1 "column_twice.tsv: line 1: column 'class' given twice" predict --model model.txt "$fixture/test.expr.tsv" column_twice.tsv
check 2 "unknown command 'trian'; the commands are train, predict and cv" trian "${train[@]}"
check 2 "unknown command 'Predict'; the commands are train, predict and cv" Predict --model model.txt "$fixture/test.expr.tsv"
check 2 "Usage: classify" "${train[@]}"
check 2 "three or four files expected" "${train[@]}"
check 2 "'many' is not an int" --k many "${train[@]}" "$fixture/test.expr.tsv"
check 2 "--max-rules must be a whole number of 0 or more: -1" train --max-rules -1 --model m.txt "${train[@]}"
check 2 "--min-genes must lie in [0, 1]: 1.5" predict --min-genes 1.5 --model model.txt missing.tsv
check 2 "Missing required option: '--model=FILE'" predict "$fixture/test.expr.tsv"

# Answers that are not errors but must not pass in silence: exit status, a text standard error
# must hold, a text standard output must hold.
warns() {
  local want=$1 text=$2 output=$3; shift 3
  "$classify" "$@" >out.txt 2>err.txt
  local status=$?
  [ "$status" -eq "$want" ] || fail "$*: exit status $status, expected $want"
  grep -qF -- "$text" err.txt || fail "$*: standard error lacks '$text': $(cat err.txt)"
  grep -qF -- "$output" out.txt || fail "$*: standard output lacks '$output': $(cat out.txt)"
}
head -n 3 "$fixture/test.labels.tsv" >labels_part.tsv
unpredicted="all_missing.tsv: 1 of 2 samples have a value for none of the model's 2 genes and get no prediction ('?'): 'm3'"
warns 0 "$unpredicted" $'m3\t?\tno prediction: a value for none of the model\'s 2 genes' predict --model model.txt all_missing.tsv
warns 3 "$unpredicted" $'m4\thealthy\t' predict --strict --model model.txt all_missing.tsv
warns 3 "missing.tsv: 2 of 2 samples have a value for fewer than 2 of the model's 2 genes and get no prediction ('?'): 'm1', 'm2'" \
  $'m1\t?\tno prediction: a value for 1 of the model\'s 2 genes, fewer than 2\t-' predict --strict --min-genes 1 --model model.txt missing.tsv
warns 0 "all_missing.tsv: 2 missing values (empty, NA or NaN) in 1 samples and 2 genes: G1/m3, G3/m3" $'m4\thealthy' predict --model model.txt all_missing.tsv
warns 0 "$unpredicted" $'healthy\t1/2 (50.0 %)' predict --model model.txt all_missing.tsv all_missing.labels.tsv
warns 0 "labels_part.tsv: 2 of 4 samples of $fixture/test.expr.tsv have no label and are left out: 't3', 't4'" 'accuracy: 2/2' predict --model model.txt "$fixture/test.expr.tsv" labels_part.tsv
grep -v '^G3' "$fixture/test.expr.tsv" >without_g3.tsv
warns 0 "without_g3.tsv: 1 of the model's 2 genes are no row of the table, whose rules did not fire: 'G3'" $'t1\thealthy' predict --model model.txt without_g3.tsv
# G2 tells the classes apart in no way: its model has no genes and predicts the most frequent
# class, in predict and in every fold of cv.
grep -v '^G[13]' "$fixture/train.expr.tsv" >no_signal.tsv
"$classify" train --model no_signal.model no_signal.tsv "$fixture/train.labels.tsv" >/dev/null || fail "no signal: train: exit status $?"
"$classify" predict --model no_signal.model "$fixture/test.expr.tsv" >out.txt || fail "no signal: predict: exit status $?"
grep -qF $'t4\thealthy\tno rule decided: fallback to the most frequent training class\t-' out.txt \
  || fail "no signal: predict: $(cat out.txt)"
"$classify" cv --folds 5 no_signal.tsv "$fixture/train.labels.tsv" >out.txt || fail "no signal: cv: exit status $?"
tail -n 1 out.txt | grep -qx 'accuracy: 5/10' || fail "no signal: cv: $(cat out.txt)"

golub=$data/labelled
"$classify" "$golub/golub_train.expr.tsv" "$golub/golub_train.labels.tsv" \
  "$golub/golub_test.expr.tsv" "$golub/golub_test.labels.tsv" >out.txt || fail "golub: exit status $?"
[ "$(grep -c $'^[0-9]*\t\(ALL\|AML\)\t\(ALL\|AML\)\t.' out.txt)" -eq 34 ] || fail "golub: not 34 prediction lines"
tail -n 1 out.txt | grep -qE '^accuracy: [0-9]+/34$' || fail "golub: last line $(tail -n 1 out.txt)"
exit "$failed"
