#!/usr/bin/env bash
# COUNT calls of each library (default 10000), one of each in turn, in one JVM through the
# host classes, and the resident memory after the hundredth call of each and after the last.
# On the bundled samples by default; "real" takes colon (class 1, support 36, k 10) and
# yeast_cc (0.2 20 4 0.3) from the data folder (MINERS_SHARED's) instead. The heap is
# fixed at 64 MB and touched at start-up, so that the JVM growing its heap does not count.
#
#   bench/jvm_calls.sh [BUILD_DIR] [COUNT] [samples|real]
set -eu
source "$(dirname "$0")/prelude.sh"
count=${2:-10000}
compile_bench JvmRepeatedCalls.java
if [ "${3:-samples}" = real ]; then
  calls="$data/trans/colon.trans 1 36 40 22 271 10 $data/matrix/yeast_cc.matrix 2884 17 0.2 20 4 0.3"
else
  calls="$samples/transactions.txt 1 3 6 6 13 3 $samples/matrix.txt 8 5 0.2 3 3 0.2"
fi
cd "$work"
# shellcheck disable=SC2086
java -Xms64m -Xmx64m -XX:+AlwaysPreTouch -cp "$work/miners.jar:$work" \
  JvmRepeatedCalls "$count" $calls > /dev/null
