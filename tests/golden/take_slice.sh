#!/usr/bin/env bash
# Copies the slice of the full golden corpus that a checkout carries into this folder: every
# case whose number is a multiple of three, belmise's only where its files hold at most
# 30,000 bytes, and the runner. The tests run the full corpus when the shared folder is
# there and this slice when it is not.
#
#   take_slice.sh FULL_CORPUS_DIR
set -euo pipefail
full=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$here/quorant" "$here/belmise"
cp "$full/run-golden" "$here/run-golden"
for lib in quorant belmise; do
  mkdir -p "$here/$lib"
  for case_dir in "$full/$lib"/*/; do
    name=$(basename "$case_dir")
    number=$((10#${name##*-}))
    [ $((number % 3)) -eq 0 ] || continue
    if [ "$lib" = belmise ] && [ "$(cat "$case_dir"* | wc -c)" -gt 30000 ]; then
      continue
    fi
    cp -r "$case_dir" "$here/$lib/$name"
    chmod -R u+w "$here/$lib/$name"
  done
done
echo "$(ls "$here/quorant" | wc -l) quorant and $(ls "$here/belmise" | wc -l) belmise cases"
