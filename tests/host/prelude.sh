# Sourced by the host tests once their paths are absolute: a scratch folder (work), removed
# on exit, becomes the working directory; fail starts at 0, and check() sets it to 1 with a
# line naming the case when the condition just tested failed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
check() { # description, status of the condition just tested
  [ "$2" -eq 0 ] || { echo "FAIL: $1"; fail=1; }
}
