#!/usr/bin/env bash
# The jar published like a library: the Java API page's install command puts the POM, the
# jar, the sources and the javadoc into a scratch local Maven repository; the consumer project
# tests/install/maven_consumer builds offline against it and runs on the samples. Its
# standard output must be its own three lines: the API prints nothing of its own. Skipped (77)
# without Maven.
#   maven_consumer.sh SOURCE_DIR BUILD_DIR JAVA
set -u
source_dir=$(readlink -f "$1") build=$(readlink -f "$2") java=$3
command -v mvn > /dev/null || { echo "no mvn on the PATH"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
repo=$work/repo
mvn_offline=(mvn -o -B -q -Daether.offline.protocols=file -s "$source_dir/cmake/maven/settings.xml"
             -Dmaven.repo.local="$repo")

# The command of the Java API page's Maven section, run from the source folder.
install=$(sed -n '/^    mvn -o /,/^$/p' "$source_dir/docs/java-api.md" \
            | sed 's/^    //; s/\\$//' | tr '\n' ' ')
[ -n "$install" ] || fail "no install command in docs/java-api.md"
(cd "$source_dir" && eval "$install -Dmaven.repo.local=$repo -B -q") > "$work/install.log" 2>&1 \
  || { cat "$work/install.log"; fail "the install command"; }
installed=$repo/miners/miners/1.0.0
for file in miners-1.0.0.pom miners-1.0.0.jar miners-1.0.0-sources.jar miners-1.0.0-javadoc.jar; do
  [ -f "$installed/$file" ] || fail "$file not installed"
done

cp -r "$source_dir/tests/install/maven_consumer" "$work/consumer"
(cd "$work/consumer" && "${mvn_offline[@]}" package) > "$work/build.log" 2>&1 \
  || { cat "$work/build.log"; fail "the consumer project does not build"; }
cd "$work" || exit 1
"$java" -cp "consumer/target/consumer-1.jar:$installed/miners-1.0.0.jar" consumer.Consumer \
  "$source_dir/samples/transactions.txt" "$source_dir/samples/matrix.txt" > out.txt 2> err.txt \
  || { cat out.txt err.txt; fail "the consumer failed"; }
cat > expected.txt <<'TEXT'
6 rule groups, the best: items [1, 5] => class 1 (confidence 1.000000, support 4, 4 rows)
6 clusters
4 genes x 3 conditions: chain [0, 4, 1], rising [0, 1, 2], falling [5]
TEXT
diff expected.txt out.txt || fail "the consumer's output differs"
[ ! -s err.txt ] || fail "standard error: $(cat err.txt)"
[ ! -e status.tmp ] || fail "status.tmp left behind"
