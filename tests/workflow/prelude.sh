# Sourced by the workflow tests: the test's own folder (here) and the checkout (source_dir), a
# skip where snakemake is missing, a scratch folder (work) removed on exit, and fail(), which
# shows the end of snakemake's output with the message.
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
if ! command -v snakemake > /dev/null; then
  echo "snakemake not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  tail -n 40 "$work/snakemake.out" 2> /dev/null
  exit 1
}
