#!/usr/bin/env bash
# Builds everything and runs all tests: first a normal build, then the same suite under
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer, then the threaded parts
# under ThreadSanitizer, last a short coverage-guided fuzzing run of both libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINERS_TESTS=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure --no-tests=error -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMINERS_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
# The 64-shard identity runs the shard code the other shard counts run, 64 processes a
# search; under the sanitizers that is only time, so it runs in the first build alone.
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs" \
  -E '^shards_identical_64$')

# ThreadSanitizer over what runs on several threads: the unit tests (but the deep-chain
# test, which takes minutes under it and runs in the builds above) and every second golden
# case on 3 threads; the 64-shard identity, as above, runs in the first build alone.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINERS_TSAN=ON
cmake --build build-tsan -j"$jobs"
(cd build-tsan && ctest --output-on-failure -j"$jobs" \
  -E 'LongChain|^golden_|^fixtures_|driver_usage|^shards_identical_64$')

# 30 s of fuzzing per library, both at once; skipped where clang has no libFuzzer.
fuzz/run.sh 30
