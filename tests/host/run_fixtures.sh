#!/usr/bin/env bash
# Runs every hand-worked fixture of one library through a command and compares all bytes.
#
#   run_fixtures.sh FIXTURE_DIR COMMAND...
#
# A fixture is a folder holding its input files, `calls` (one call per line: the arguments,
# file names relative to the folder), `expected.stdout` and one `expected.NAME` for every
# output file NAME. The line "Runtime: ..." is masked on both sides. COMMAND is run in a
# scratch copy of the folder with each line's arguments appended; anything it writes to
# standard error fails the fixture.
# A folder that does not exist is skipped with status 77. FIXTURE_EVERY=N runs only every
# Nth case (for slow commands).
set -u
fixtures=$1
shift
if [ ! -d "$fixtures" ]; then
  echo "no fixtures at $fixtures: skipped"
  exit 77
fi
mask() { sed -E 's/^Runtime: -?[0-9]+\.[0-9]{3}$/Runtime: (masked)/'; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0 fail=0
every=${FIXTURE_EVERY:-1}
seen=0
for dir in "$fixtures"/*/; do
  [ -f "$dir/calls" ] || continue
  seen=$((seen + 1))
  [ $(((seen - 1) % every)) -eq 0 ] || continue
  name=$(basename "$dir")
  run="$work/$name"
  mkdir -p "$run"
  find "$dir" -maxdepth 1 -type f ! -name 'expected.*' ! -name calls -exec cp {} "$run/" \;
  (
    cd "$run" || exit 1
    while IFS= read -r line || [ -n "$line" ]; do
      [ -n "$line" ] || continue
      # shellcheck disable=SC2086
      "$@" $line
    done < "$dir/calls"
  ) > "$work/$name.stdout" 2> "$work/$name.stderr"
  why=""
  [ -s "$work/$name.stderr" ] && why="standard error: $(head -c 300 "$work/$name.stderr")"
  cmp -s <(mask < "$dir/expected.stdout") <(mask < "$work/$name.stdout") \
    || why="${why:+$why; }stdout differs"
  for exp in "$dir"/expected.*; do
    out=${exp##*/expected.}
    [ "$out" = stdout ] && continue
    if [ ! -f "$run/$out" ]; then
      why="${why:+$why; }$out missing"
    elif ! cmp -s "$exp" "$run/$out"; then
      why="${why:+$why; }$out differs"
    fi
  done
  if [ -z "$why" ]; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL $name: $why"
    diff <(mask < "$dir/expected.stdout") <(mask < "$work/$name.stdout") | head -n 20
    for exp in "$dir"/expected.*; do
      out=${exp##*/expected.}
      [ "$out" = stdout ] || [ ! -f "$run/$out" ] || diff "$exp" "$run/$out" | head -n 20
    done
  fi
done
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ] && [ "$pass" -gt 0 ]
