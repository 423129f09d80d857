# Sourced by the bench scripts: their own folder (here), the data folder (data: that of
# MINERS_SHARED, by default the shared folder beside the checkout), the bundled samples
# (samples) and a scratch folder (work) removed on exit.
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
data=$(readlink -f "${MINERS_SHARED:-$here/../../shared}/data")
samples=$(readlink -f "$here/../samples")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
