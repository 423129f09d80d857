#!/usr/bin/env bash
# cmake --install into a scratch DESTDIR: the libraries land in a folder on the default
# library path of this machine's JVM, the jar beside the other Java libraries. A JVM that
# names nothing but the installed jar and the installed library folder loads both libraries
# from there, and a C++ project finds the package, builds against the C++ API and mines the
# samples with it.
set -u
build=$(readlink -f "$1") java=$2 consumer=$(readlink -f "$3") samples=$(readlink -f "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR="$work/root" cmake --install "$build" > "$work/install.log" || fail "cmake --install"
root=$work/root$prefix
for file in lib/jni/libquorant.so lib/jni/libbelmise.so share/java/miners.jar \
            lib/cmake/miners/minersConfig.cmake lib/libminers_quorant.a \
            lib/libminers_belmise.a include/miners/quorant.h include/miners/belmise.h; do
  [ -f "$root/$file" ] || fail "$prefix/$file not installed"
done

cat > "$work/Probe.java" <<'JAVA'
public class Probe {
    public static void main(String[] args) {
        if (args.length > 0) {
            boolean onPath = java.util.Arrays.asList(
                    System.getProperty("java.library.path").split(":")).contains(args[0]);
            System.out.println(onPath ? "on the default path" : "not on the default path");
            return;
        }
        System.loadLibrary("quorant");
        System.loadLibrary("belmise");
        System.out.println(miners.NativeOutcome.ruleGroupsError() + " "
                + miners.NativeOutcome.regClusterError());
    }
}
JAVA
"${java%java}javac" -cp "$root/share/java/miners.jar" -d "$work" "$work/Probe.java" || fail "javac"
out=$(cd "$work" && "$java" -cp "$root/share/java/miners.jar:$work" Probe "$prefix/lib/jni")
[ "$out" = "on the default path" ] || fail "$prefix/lib/jni is $out of this JVM"
out=$(cd "$work" && "$java" -Djava.library.path="$root/lib/jni" \
      -cp "$root/share/java/miners.jar:$work" Probe 2>&1)
[ "$out" = "null null" ] || fail "loading the installed libraries: $out"

{ cmake -S "$consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$root" &&
  cmake --build "$work/consumer"; } > "$work/consumer.log" 2>&1 \
  || { cat "$work/consumer.log"; fail "find_package(miners) and a build in a C++ project"; }
mkdir "$work/run"
out=$("$work/consumer/consumer" "$samples" "$work/run") || fail "the C++ consumer: $out"
expected="6 clusters, rule groups mined, then -1: Error: no/such/matrix.txt: cannot open for reading"
[ "$out" = "$expected" ] || fail "the C++ consumer printed: $out"
grep -q "number of discovered clusters: 6." "$work/run/calls.log" || fail "no run in calls.log"
[ -s "$work/run/rules.txt" ] && [ -s "$work/run/status.txt" ] || fail "no rule groups written"
echo "installed under $prefix and used by a JVM and by a C++ project"
