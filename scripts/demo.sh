#!/usr/bin/env bash
# Builds both libraries and runs each once on the sample data in samples/, through the
# stand-alone drivers; the results land in samples/out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINERS_TESTS=OFF > /dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" > /dev/null
rm -rf samples/out && mkdir -p samples/out && cd samples/out

echo "=== quorant: top-3 rule groups of every class-1 row, minimum support 3 ==="
../../build/quorant-run ../transactions.txt 1 3 6 6 13 3 rules.txt
echo "--- rules.txt"; cat rules.txt
echo "--- status.tmp"; cat status.tmp

echo
echo "=== belmise: reg-clusters of at least 3 genes over at least 3 conditions ==="
../../build/belmise-run ../matrix.txt 8 5 0.2 3 3 0.2 clusters.txt
echo "--- clusters.txt"; cat clusters.txt
