#!/usr/bin/env bash
# Compiles and runs the Java API page's example from another folder, with nothing but the jar
# on the class path, on the real data sets; it must print five rule groups in words and a
# named cluster and nothing else (the API is quiet), and leave no status.tmp behind.
set -u
page=$(readlink -f "$1") jar=$(readlink -f "$2") java=$3 data=$4
[ -d "$data/trans" ] && [ -d "$data/matrix" ] || { echo "FAIL: no data at $data"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -n '/^    import java.nio.file/,/^    }$/s/^    //p' "$page" > "$work/Example.java"
cd "$work" || exit 1
if ! "${java%java}javac" -cp "$jar" Example.java; then
  echo "FAIL: the example does not compile"
  exit 1
fi
if ! "$java" -cp "$jar:." Example "$data" > out.txt 2>&1; then
  tail out.txt
  echo "FAIL: the example failed"
  exit 1
fi
group_line='^[^ ]+ in \(.*[])] (and .* )?=> class 1 \(confidence [01]\.[0-9]{6}, support [0-9]+\)$'
groups=$(grep -cE "$group_line" out.txt)
clusters=$(grep -cE '^conditions: .*; rising: .*; falling: ' out.txt)
lines=$(wc -l < out.txt)
if [ "$groups" -ne 5 ] || [ "$clusters" -ne 1 ] || [ "$lines" -ne 6 ] || [ -e status.tmp ]; then
  echo "FAIL: expected 5 rule groups and 1 cluster in words, nothing else, and no status.tmp;" \
       "got $groups and $clusters in $lines lines:"
  grep -E '=> class|^conditions:' out.txt
  ls
  exit 1
fi
grep -E '=> class|^conditions:' out.txt
