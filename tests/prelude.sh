# Sourced by the tests' shell scripts once the paths they were given are absolute: the fixtures
# and the bundled samples (fixtures, samples); a scratch folder (work), removed on exit,
# becomes the working directory; fail starts at 0, and check() sets it to 1 with a line naming
# the case when the condition just tested failed.
fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/fixtures" && pwd)
samples=$(cd "$fixtures/../../samples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
check() { # description, status of the condition just tested
  [ "$2" -eq 0 ] || { echo "FAIL: $1"; fail=1; }
}
