#!/usr/bin/env bash
# No tracked file may point into one machine's folders (a home, a work or farm folder, a
# mount): a checkout finds the shared data beside it or through MINERS_SHARED. Prints every
# such line and fails; skipped outside a git checkout.
#
#   machine_paths.sh SOURCE_DIR
set -euo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  echo "not a git checkout: skipped"
  exit 77
fi
# An absolute path starts after a blank, a quote or punctuation, not inside a word, a URL or
# a relative path.
pattern='(?<![\w.~/-])/(work|home|farm|Users|scratch|mnt|media|root|srv|data)/'
if git ls-files -z | xargs -0 grep -snIP "$pattern" --; then
  echo "FAIL: the lines above point into one machine's folders"
  exit 1
fi
echo "no tracked file points into a machine's folders"
