#!/usr/bin/env bash
# COUNT calls of each library through the Java companion API in one JVM (colon class 1,
# support 36, k 10; yeast_cc 0.2 20 4 0.3), first alternating on one thread, then from two
# threads at once; prints the resident memory and the Java heap after call 10, a tenth, half
# and all of the calls. Every result must equal the first. The libraries' own output is
# discarded. The heap is fixed at 64 MB (JAVA_HEAP overrides) and touched at start-up, so
# that growth of the resident memory is not the JVM growing or first touching its heap.
#
#   bench/api_calls.sh [BUILD_DIR] [COUNT]
set -eu
source "$(dirname "$0")/prelude.sh"
count=${2:-1000}
compile_bench ApiCalls.java
cd "$work"
heap=${JAVA_HEAP:-64m}
java -Xms"$heap" -Xmx"$heap" -XX:+AlwaysPreTouch -cp "$work/miners.jar:$work" \
  ApiCalls "$count" "$data" > /dev/null
