#!/usr/bin/env bash
# Runs one library's golden corpus through its driver: the full corpus of the shared folder
# or the slice in tests/golden, whichever the build chose.
set -u
golden=$1 driver=$2 lib=$3
if [ ! -d "$golden/$lib" ]; then
  echo "FAIL: golden corpus not found at $golden/$lib"
  exit 1
fi
exec "$golden/run-golden" "$driver" "$golden/$lib"
