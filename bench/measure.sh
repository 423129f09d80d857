# Shared by the bench scripts (sourced): one timed call of a driver in a scratch folder.
#
#   measure_call DIR LIMIT COMMAND...
#
# Runs COMMAND in DIR under /usr/bin/time -v, stopped after LIMIT seconds, and sets
# wall (h:mm:ss or m:ss), peak_mb and outcome: "ok", "timeout" or "failed (status N)".
# The call's standard output is left in DIR/stdout.txt.
measure_call() {
    local dir=$1 limit=$2
    shift 2
    mkdir -p "$dir"
    local status
    (cd "$dir" && /usr/bin/time -v -o time.txt timeout "$limit" "$@" > stdout.txt 2> stderr.txt)
    status=$?
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$dir/time.txt")
    peak_mb=$(( $(sed -n 's/.*Maximum resident set size (kbytes): //p' "$dir/time.txt") / 1024 ))
    if [ "$status" = 124 ]; then
        outcome=timeout
    elif [ "$status" != 0 ] || grep -q '^Error: ' "$dir/stdout.txt"; then
        outcome="failed (status $status)"
    else
        outcome=ok
    fi
}

require_bench_tools() { # driver data-folder
    [ -x "$1" ] || { echo "bench: $1 is not an executable" >&2; exit 2; }
    [ -d "$2" ] || { echo "bench: no data folder at $2" >&2; exit 2; }
    [ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
}
