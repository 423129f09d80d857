#!/usr/bin/env bash
# Runs one library's golden corpus through its driver; skipped when the corpus is absent.
set -u
golden=$1 driver=$2 lib=$3
if [ ! -d "$golden/$lib" ]; then
  echo "golden corpus not found at $golden/$lib: skipped"
  exit 77
fi
exec "$golden/run-golden" "$driver" "$golden/$lib"
