#!/usr/bin/env bash
# Runs every quick start of README.md as a reader would, from a folder that holds only what a
# clone holds (the build folder beside it): the `// NAME` source blocks are written to NAME,
# the shell blocks run in order, each of which must succeed and leave what it promises. The
# workflow's block runs as a dry run, which resolves every job's inputs from the clone (the
# workflow tests run jobs for real); it is left out where snakemake is not installed.
#
#   readme_quick_starts.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$(readlink -f "$1") build=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every top-level entry a clone has (the Python quick start builds its wheel from the root).
for part in $(git -C "$source_dir" ls-files | cut -d/ -f1 | sort -u); do
  ln -s "$source_dir/$part" "$work/$part"
done
ln -s "$build" "$work/build"
cd "$work" || exit 1

# The blocks of the Quick start section: NAME files, and block-N.sh for the shell blocks.
/usr/bin/python3 - "$source_dir/README.md" <<'EOF'
import re, sys
text = open(sys.argv[1]).read()
section = text.split("## Quick start", 1)[1].split("\n## ", 1)[0]
for number, (language, body) in enumerate(re.findall(r"```(\w+)\n(.*?)```", section, re.S)):
    first = body.splitlines()[0]
    if language == "sh":
        open("block-%02d.sh" % number, "w").write(body)
    elif first.startswith("// "):
        open(first[3:].strip(), "w").write(body)
    else:
        sys.exit("a %s block without a // NAME first line" % language)
EOF
[ $? -eq 0 ] || { echo "FAIL: the quick starts cannot be read"; exit 1; }

snakemake() { command snakemake --dry-run "$@"; }
export -f snakemake
# The wheel packs the module this build made rather than compiling the engines again.
module=$(ls "$build"/python/miners/_engines*.so 2> /dev/null | head -n 1)
[ -n "$module" ] && export MINERS_MODULE="$module"
failed=0
for block in block-*.sh; do
  if grep -q '^snakemake' "$block" && ! command -v snakemake > /dev/null; then
    echo "snakemake not installed: the workflow's quick start left out"
    continue
  fi
  if bash -e "$block" > "$block.out" 2>&1; then
    echo "ran: $(head -n 1 "$block")"
  else
    echo "FAIL: the quick start beginning '$(head -n 1 "$block")' failed:"
    tail -n 20 "$block.out"
    failed=1
  fi
done

# What the blocks leave: the drivers' and the host class's files, the programs' clusters,
# the classifier's accuracy line and the report's page.
for file in rules.txt clusters.txt yeast.txt yeast-report/index.html; do
  [ -s "$file" ] || { echo "FAIL: no $file after the quick starts"; failed=1; }
done
grep -qE '^accuracy: [0-9]+/34$' block-*.out || { echo "FAIL: the classifier printed no accuracy"; failed=1; }
grep -qE '^[0-9]+ genes x [0-9]+ conditions: chain \[' block-*.out \
  || { echo "FAIL: the Java quick start printed no cluster"; failed=1; }
[ "$failed" -eq 0 ] && echo "every quick start ran from the clone's files"
exit "$failed"
