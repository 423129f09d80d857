#!/usr/bin/env bash
# Coverage-guided fuzzing of both libraries' readers, SECONDS per library (default 30):
#
#   fuzz/run.sh [SECONDS]
#
# Builds build-fuzz with clang and libFuzzer (sanitizers on), seeds each fuzz target with the
# calls of the test fixtures, runs both targets side by side, and prints one line per
# library. Exits non-zero when a target reports a crash, a leak, a sanitizer finding, a
# timeout or an exit; the input that did it is kept under build-fuzz/findings/<library>/.
# Without clang or libFuzzer the stage is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-30}
libraries=(quorant belmise)

work=$(mktemp -d)
# The targets write and remove their files at every input; a memory-backed folder makes
# that several times faster than a disk.
scratch_base=/dev/shm
[ -d "$scratch_base" ] && [ -w "$scratch_base" ] || scratch_base=$work
scratch=$(mktemp -d -p "$scratch_base")
trap 'rm -rf "$work" "$scratch"' EXIT

# A one-line fuzz target tells whether clang can build and link fuzzers here.
fuzzer_toolchain_present() {
  command -v clang > /dev/null && command -v clang++ > /dev/null || return 1
  printf '%s\n' 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
    > "$work/probe.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" \
    > /dev/null 2>&1
}

if ! fuzzer_toolchain_present; then
  echo "fuzz: clang with libFuzzer not found, fuzz stage skipped"
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMINERS_FUZZ=ON -DMINERS_TESTS=OFF > "$work/configure.log" \
  || { cat "$work/configure.log"; exit 1; }
cmake --build build-fuzz -j"$jobs" --target quorant_fuzz belmise_fuzz > "$work/build.log" \
  || { cat "$work/build.log"; exit 1; }

# One seed per fixture call whose data file lies in the fixture folder: the call's six
# numbers as the first line, then the data file.
write_seeds() {
  local lib=$1 out=$2 calls dir line n fields
  for calls in "$root"/tests/fixtures/"$lib"/*/calls; do
    dir=$(dirname "$calls")
    n=0
    while IFS= read -r line || [ -n "$line" ]; do
      n=$((n + 1))
      read -r -a fields <<< "$line"
      [ ${#fields[@]} -ge 7 ] && [ -f "$dir/${fields[0]}" ] || continue
      { echo "${fields[*]:1:6}"; cat "$dir/${fields[0]}"; } > "$out/$(basename "$dir")-$n"
    done < "$calls"
  done
}

# Runs one target for the given time in its own folders; the log is left in $work/<lib>.log.
run_fuzzer() {
  local lib=$1 findings=$root/build-fuzz/findings/$lib
  mkdir -p "$work/$lib/corpus" "$work/$lib/seeds" "$scratch/$lib" "$findings"
  write_seeds "$lib" "$work/$lib/seeds"
  (cd "$scratch/$lib" && TMPDIR="$scratch/$lib" "$root/build-fuzz/${lib}_fuzz" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -dict="$root/fuzz/inputs.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
    "$work/$lib/corpus" "$work/$lib/seeds") > "$work/$lib.log" 2>&1
}

declare -A pids
for lib in "${libraries[@]}"; do
  run_fuzzer "$lib" &
  pids[$lib]=$!
done

# A target that ends with its status 0, its "Done" line and no sanitizer report found nothing.
failed=0
for lib in "${libraries[@]}"; do
  status=0
  wait "${pids[$lib]}" || status=$?
  log=$work/$lib.log
  runs=$(sed -n 's/^Done \([0-9]*\) runs in .*/\1/p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ] && [ -n "$runs" ] \
     && ! grep -qE 'runtime error:|^==[0-9]+==ERROR' "$log"; then
    echo "fuzz $lib: $runs executions in ${seconds} s, no crash"
  else
    failed=1
    echo "fuzz $lib: FAILED (exit status $status); its report:"
    report_start=$(grep -nE 'ERROR|runtime error:|^==[0-9]+==' "$log" | head -n 1 | cut -d: -f1)
    tail -n +"${report_start:-1}" "$log" | head -n 60
    echo "fuzz $lib: inputs kept:"
    find build-fuzz/findings/"$lib" -type f -newer "$work/probe.cpp"
  fi
done
exit "$failed"
