#!/usr/bin/env bash
# Runs every fixture through a real JVM (the host classes, from the jar alone: no library
# path) and through the stand-alone driver, and requires identical standard output and
# identical output files. Then checks that native output keeps its place among the Java
# side's own prints, that the cluster count reaches Java, and that a call overlapping a
# running one from another Java thread is refused while the JVM carries on.
set -u
build=$(readlink -f "$1") fixtures=$(readlink -f "$2") java=$3
mask() { sed -E 's/^Runtime: -?[0-9]+\.[0-9]{3}$/Runtime: (masked)/'; }
jvm=("$java" -cp "$build/miners.jar")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0 compared=0

run_calls() { # folder command... ; runs the folder's calls in the current directory
  local dir=$1
  shift
  while IFS= read -r line || [ -n "$line" ]; do
    [ -n "$line" ] || continue
    # shellcheck disable=SC2086
    "$@" $line
  done < "$dir/calls"
}

compare_fixture() { # folder driver java-class
  local dir=$1 driver=$2 class=$3 name
  name=$(basename "$dir")
  for side in driver jvm; do
    mkdir -p "$work/$name.$side"
    find "$dir" -maxdepth 1 -type f ! -name 'expected.*' ! -name calls -exec cp {} "$work/$name.$side/" \;
  done
  (cd "$work/$name.driver" && run_calls "$dir" "$driver") > "$work/$name.driver.out" 2>&1
  (cd "$work/$name.jvm" && run_calls "$dir" "${jvm[@]}" "$class") > "$work/$name.jvm.out" 2>&1
  if ! cmp -s <(mask < "$work/$name.driver.out") <(mask < "$work/$name.jvm.out"); then
    echo "FAIL $name: standard output differs between driver and JVM"
    diff <(mask < "$work/$name.driver.out") <(mask < "$work/$name.jvm.out") | head -n 10
    fail=1
  fi
  if ! diff -r "$work/$name.driver" "$work/$name.jvm" > /dev/null; then
    echo "FAIL $name: output files differ between driver and JVM"
    fail=1
  fi
  compared=$((compared + 1))
}

for dir in "$fixtures"/quorant/*/; do
  [ -f "$dir/calls" ] && compare_fixture "${dir%/}" "$build/quorant-run" classifiers.RCBTClassifier
done
for dir in "$fixtures"/belmise/*/; do
  [ -f "$dir/calls" ] && compare_fixture "${dir%/}" "$build/belmise-run" clusterers.RegClusterer
done

# Java prints before and after the native call; the native lines must stand between them,
# and getNumberOfClusters must answer 0 before a run and the printed count after it.
check=$(cd "$work" && cat > CountCheck.java <<'JAVA'
public class CountCheck {
    public static void main(String[] args) {
        clusterers.RegClusterer clusterer = new clusterers.RegClusterer();
        System.out.println("java before: " + clusterer.getNumberOfClusters());
        clusterer.getRegCluster(args[0], Integer.parseInt(args[1]), Integer.parseInt(args[2]),
                Double.parseDouble(args[3]), Integer.parseInt(args[4]), Integer.parseInt(args[5]),
                Double.parseDouble(args[6]), args[7]);
        System.out.println("java after: " + clusterer.getNumberOfClusters());
    }
}
JAVA
"${java%java}javac" -cp "$build/miners.jar" -d . CountCheck.java 2>&1)
if [ -n "$check" ]; then
  echo "FAIL: cannot compile the count check: $check"
  exit 1
fi
sample=""
for dir in "$fixtures"/belmise/*/; do
  if [ -f "$dir/calls" ]; then sample=${dir%/}; break; fi
done
if [ -n "$sample" ]; then
  mkdir -p "$work/order"
  find "$sample" -maxdepth 1 -type f ! -name 'expected.*' ! -name calls -exec cp {} "$work/order/" \;
  args=$(head -n 1 "$sample/calls")
  # shellcheck disable=SC2086
  out=$(cd "$work/order" && "$java" -cp "$build/miners.jar:$work" \
        CountCheck $args 2>&1)
  first=$(printf '%s\n' "$out" | head -n 1)
  last=$(printf '%s\n' "$out" | tail -n 1)
  printed=$(printf '%s\n' "$out" | sed -n 's/^number of discovered clusters: \([0-9]*\)\.$/\1/p')
  if [ "$first" != "java before: 0" ] || [ "$last" != "java after: $printed" ] || [ -z "$printed" ]; then
    echo "FAIL: Java and native output out of order, or wrong cluster count:"
    printf '%s\n' "$out" | head -n 3
    printf '%s\n' "$out" | tail -n 3
    fail=1
  fi
fi
# The first call waits inside its run for a pipe's writer; the count answers -1 while it
# runs. A second call is then refused, and an empty pipe ends the first call.
(cd "$work" && cat > OverlapCheck.java <<'JAVA'
public class OverlapCheck {
    public static void main(String[] args) throws Exception {
        clusterers.RegClusterer clusterer = new clusterers.RegClusterer();
        Thread first = new Thread(
                () -> clusterer.getRegCluster("pipe", 2, 3, 0.2, 2, 2, 0.5, "first.txt"));
        first.start();
        while (clusterer.getNumberOfClusters() != -1) Thread.sleep(10);
        clusterer.getRegCluster("matrix.txt", 2, 3, 0.2, 2, 2, 0.5, "second.txt");
        new java.io.FileOutputStream("pipe").close();
        first.join();
        System.out.println("java done: " + clusterer.getNumberOfClusters());
    }
}
JAVA
"${java%java}javac" -cp "$build/miners.jar" -d . OverlapCheck.java && mkdir overlap \
  && mkfifo overlap/pipe && printf '@data\n1,2,3\n3,2,1\n' > overlap/matrix.txt)
out=$(cd "$work/overlap" && timeout 60 "$java" \
      -cp "$build/miners.jar:$work" OverlapCheck 2>&1)
status=$?
if [ $status -ne 0 ] || [ "$(printf '%s\n' "$out" | tail -n 1)" != "java done: 0" ] \
   || ! grep -qx 'Error: getRegCluster: refused while another call is running' <<< "$out" \
   || ! grep -qx 'Error: pipe: no line beginning with "@data"' <<< "$out" \
   || [ -e "$work/overlap/second.txt" ]; then
  echo "FAIL: overlapping calls from two Java threads (status $status):"
  printf '%s\n' "$out" | tail -n 8
  fail=1
fi
echo "$compared fixtures compared between driver and JVM"
[ $fail -eq 0 ] && [ $compared -gt 0 ]
