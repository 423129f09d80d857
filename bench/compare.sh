#!/usr/bin/env bash
# Old build against new on the real data, side by side in one run.
#
#   bench/compare.sh [BASE_REF] [--all | --instructions]
#
# Builds BASE_REF (default 38653e2) in a worktree and the working tree, both as Release
# builds, then runs each call alternately with the old and the new driver, REPEATS times
# (default 3), each in a fresh scratch folder. Prints per call the best wall time of each
# build, their ratio, the peak resident memory of each (the highest of the repeats), and
# whether standard output (but for the Runtime line) and every output file are identical.
# Exits with status 1 when any call differs or fails.
#
# Without --all it runs the calls the speed work is judged by; --all adds every other real
# configuration of bench/quorant.sh and bench/belmise.sh. BELMISE_THREADS passes through to
# the new build. Calls are stopped after COMPARE_TIMEOUT seconds (default 900); ONLY=REGEX
# keeps the calls whose line matches REGEX. The data folder is that of MINERS_SHARED when
# set, else of ../shared beside the checkout.
#
# --instructions runs a few small real calls once under callgrind instead, single-threaded,
# and prints the instructions each build executes: figures free of timing noise.
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
base_ref=38653e2
with_rest=false
count_instructions=false
for arg in "$@"; do
    case $arg in
        --all) with_rest=true ;;
        --instructions) count_instructions=true ;;
        -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) base_ref=$arg ;;
    esac
done
repeats=${REPEATS:-3}
limit=${COMPARE_TIMEOUT:-900}
data=$(readlink -f "${MINERS_SHARED:-$top/../shared}/data")
[ -d "$data/trans" ] || { echo "compare: no data folder at $data" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "compare: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }

# Release builds of both trees; the old one is kept between runs, keyed by its commit.
build_tree() { # source-dir build-dir
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DMINERS_TESTS=OFF > /dev/null &&
        cmake --build "$2" -j"$(nproc)" --target quorant-run belmise-run > /dev/null
}
base_sha=$(git -C "$top" rev-parse --short "$base_ref^{commit}") || exit 2
base_src=$top/build-bench/src-$base_sha
if [ ! -d "$base_src" ]; then
    git -C "$top" worktree add --detach "$base_src" "$base_sha" > /dev/null 2>&1 ||
        { echo "compare: cannot check out $base_ref" >&2; exit 2; }
fi
old=$top/build-bench/old-$base_sha
new=$top/build-bench/new
build_tree "$base_src" "$old" || { echo "compare: build of $base_ref failed" >&2; exit 2; }
build_tree "$top" "$new" || { echo "compare: build of the working tree failed" >&2; exit 2; }

# driver, arguments (data paths relative to the data folder), output files to compare
calls="
quorant trans/lung.trans 0 105 150 31 10238 10
quorant trans/prostate.trans 0 35 50 52 3163 10
quorant trans/lung.trans 1 22 31 150 10238 10
quorant trans/all_bcrabl.trans 0 52 74 37 1620 10
belmise matrix/yeast_cc.matrix 2884 17 0.05 3 6 1.0
belmise matrix/all_top2000.matrix 2000 128 0.3 20 3 0.5
belmise matrix/all_top2000.matrix 2000 128 0.2 20 4 0.3
belmise matrix/all.matrix 12625 128 0.2 20 4 0.3
belmise matrix/all.matrix 12625 128 0.1 50 6 0.1
"
rest_of_quorant() {
    sed -n '/^runs="/,/^"/p' "$here/quorant.sh" | while read -r file label p n items low high; do
        case $file in runs=*|\"|'') continue ;; esac
        for support in $high $low; do
            echo "quorant trans/$file.trans $label $support $p $n $items 10"
        done
    done
}
rest_of_belmise() {
    local matrices settings
    matrices=$(sed -n '/^matrices="/,/^"/p' "$here/belmise.sh" | grep -v '"')
    settings=$(sed -n '/^settings="/,/^"/p' "$here/belmise.sh" | grep -v '"')
    while read -r file genes conditions; do
        [ -n "$file" ] || continue
        while read -r setting; do
            [ -n "$setting" ] && echo "belmise matrix/$file.matrix $genes $conditions $setting"
        done <<< "$settings"
    done <<< "$matrices"
}
small_calls="
quorant trans/all_bcrabl.trans 0 52 74 37 1620 10
quorant trans/colon.trans 1 36 40 22 271 10
belmise matrix/yeast_cc.matrix 2884 17 0.2 20 4 0.3
belmise matrix/all_top2000.matrix 2000 128 0.3 10 4 0.5
"
if $with_rest; then
    calls=$(printf '%s\n%s\n%s\n' "$calls" "$(rest_of_quorant)" "$(rest_of_belmise)" |
        awk 'NF && !seen[$0]++')
fi

if [ -n "${ONLY:-}" ]; then
    calls=$(grep -E -- "$ONLY" <<< "$calls")
    small_calls=$(grep -E -- "$ONLY" <<< "$small_calls")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One timed call in DIR; sets seconds, peak_kb and status.
timed_call() { # dir driver args...
    local dir=$1 start end
    shift
    rm -rf "$dir" && mkdir -p "$dir"
    start=$(date +%s%N)
    (cd "$dir" && /usr/bin/time -f %M -o peak.txt timeout "$limit" "$@" > stdout.txt 2> stderr.txt)
    status=$?
    end=$(date +%s%N)
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    peak_kb=$(tail -n 1 "$dir/peak.txt")
    sed -i 's/^Runtime: .*/Runtime: (masked)/' "$dir/stdout.txt"
    rm -f "$dir/peak.txt"
}

# Instructions one call executes, as callgrind counts them; prints the total.
instructions_of_call() { # dir driver args...
    local dir=$1
    shift
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && BELMISE_THREADS=1 valgrind --tool=callgrind \
        --callgrind-out-file=callgrind.out "$@" > /dev/null 2> callgrind.txt)
    sed -n 's/.*Collected : //p' "$dir/callgrind.txt"
}

print_instruction_counts() {
    command -v valgrind > /dev/null || { echo "compare: valgrind is missing" >&2; exit 2; }
    printf '%-60s %15s %15s %7s\n' call "old instr." "new instr." ratio
    while read -r library file rest; do
        [ -n "$library" ] || continue
        # shellcheck disable=SC2086  # the arguments are words on purpose
        old_count=$(instructions_of_call "$work/old" "$old/$library-run" "$data/$file" $rest out.txt)
        # shellcheck disable=SC2086
        new_count=$(instructions_of_call "$work/new" "$new/$library-run" "$data/$file" $rest out.txt)
        printf '%-60s %15s %15s %6sx\n' "$library ${file#*/} $rest" "$old_count" "$new_count" \
            "$(awk -v a="$old_count" -v b="$new_count" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
    done <<< "$small_calls"
}

# The folders hold stdout.txt, stderr.txt and the call's output files, nothing else.
same_outputs() { diff -r "$1" "$2" > /dev/null; }

if $count_instructions; then
    print_instruction_counts
    exit 0
fi

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
max() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b > a) ? b : a }'; }

printf '%-60s %9s %9s %7s %8s %8s  %s\n' call "old s" "new s" ratio "old MB" "new MB" outputs
differences=0
while read -r library file rest; do
    [ -n "$library" ] || continue
    case $library in
        quorant) output=rules.txt ;;
        belmise) output=result.txt ;;
    esac
    old_best="" new_best="" old_peak="" new_peak="" verdict=identical
    for ((r = 1; r <= repeats; r++)); do
        # shellcheck disable=SC2086  # the arguments are words on purpose
        timed_call "$work/old" "$old/$library-run" "$data/$file" $rest "$output"
        old_status=$status
        old_best=$(min "$old_best" "$seconds") old_peak=$(max "$old_peak" "$peak_kb")
        # shellcheck disable=SC2086
        timed_call "$work/new" "$new/$library-run" "$data/$file" $rest "$output"
        new_best=$(min "$new_best" "$seconds") new_peak=$(max "$new_peak" "$peak_kb")
        if [ "$status" != "$old_status" ]; then
            verdict="status $old_status vs $status"
        elif [ "$status" = 124 ]; then
            verdict=timeout
        elif ! same_outputs "$work/old" "$work/new"; then
            verdict=DIFFERENT
        fi
        [ "$verdict" = identical ] || break
    done
    [ "$verdict" = identical ] || differences=$((differences + 1))
    ratio=$(awk -v a="$old_best" -v b="$new_best" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    printf '%-60s %9s %9s %6sx %8d %8d  %s\n' "$library ${file#*/} $rest" "$old_best" \
        "$new_best" "$ratio" $((old_peak / 1024)) $((new_peak / 1024)) "$verdict"
done <<< "$calls"
[ "$differences" = 0 ]
