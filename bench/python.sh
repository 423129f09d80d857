#!/usr/bin/env bash
# The Python route against the drivers on the same real calls: the reg-clusters of yeast_cc
# (0.2 20 4 0.5) and all_top2000 (0.3 20 3 0.5), and the rule groups of lung (class 1,
# support 22, k 10). Each call runs RUNS times (default 3) on each route; the best wall time
# counts. The driver is timed as a whole process; the Python call alone, with its input
# already in memory, in a process that loaded it. Memory: the driver's peak, and what the
# Python process grows by during the call beyond its size before it. Checks that both
# routes find the same clusters and rule groups.
#
#   bench/python.sh [BUILD_DIR]      (after a build with the Python module)
set -euo pipefail
source "$(dirname "$0")/prelude.sh"
source "$here/measure.sh"
runs=${RUNS:-3}
require_bench_tools "$build/belmise-run" "$data"
python=${PYTHON:-/usr/bin/python3}
export PYTHONPATH="$build/python${PYTHONPATH:+:$PYTHONPATH}"

seconds_of() { # h:mm:ss or m:ss.ss -> seconds
  awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<< "$1"
}

# best_driver and best_python run a call RUNS times and keep the figures of the fastest run.
best_driver() { # dir driver args...
  local dir=$1 best_wall=
  shift
  for _ in $(seq "$runs"); do
    measure_call "$dir" 3600 "$@"
    [ "$outcome" = ok ] || { echo "bench: driver call failed: $*" >&2; exit 1; }
    local seconds
    seconds=$(seconds_of "$wall")
    if [ -z "$best_wall" ] || awk "BEGIN { exit !($seconds < $best_wall) }"; then
      best_wall=$seconds
      driver_peak=$peak_mb
    fi
  done
  driver_wall=$best_wall
}

best_python() { # dir route args...
  local dir=$1 line
  shift
  python_wall=
  for _ in $(seq "$runs"); do
    line=$(cd "$dir" && "$python" "$here/python_route.py" "$@")
    read -r seconds peak before input <<< "$line"
    if [ -z "$python_wall" ] || awk "BEGIN { exit !($seconds < $python_wall) }"; then
      python_wall=$seconds
      python_growth=$(awk "BEGIN { printf \"%.1f\", $peak - $before }")
      input_mb=$input
    fi
  done
}

report() { # name output-driver output-python
  local same=identical
  cmp -s "$2" "$3" || same=DIFFERENT
  awk -v name="$1" -v dw="$driver_wall" -v pw="$python_wall" -v dp="$driver_peak" \
      -v pg="$python_growth" -v in_mb="$input_mb" -v same="$same" 'BEGIN {
    printf "%-24s %8.3f %8.3f %6.2f   %7d %8.1f %7.1f %6.2f   %s\n", name, dw, pw, pw / dw,
           dp, pg, in_mb, (pg - in_mb) / dp, same }'
}

printf '%-24s %8s %8s %6s   %7s %8s %7s %6s   %s\n' call driver_s python_s ratio \
  driver_MB grown_MB input_MB ratio outputs
for call in "yeast_cc 2884 17 0.2 20 4 0.5" "all_top2000 2000 128 0.3 20 3 0.5"; do
  read -r name genes conditions rest <<< "$call"
  dir="$work/$name"
  mkdir -p "$dir"
  best_driver "$dir" "$build/belmise-run" "$data/matrix/$name.matrix" "$genes" "$conditions" \
    $rest result.txt
  best_python "$dir" reg-clusters "$data/matrix/$name.matrix" "$genes" "$conditions" $rest \
    python.txt
  report "$name ${rest// /,}" "$dir/result.txt" "$dir/python.txt"
done

dir="$work/lung"
mkdir -p "$dir"
best_driver "$dir" bash -c "rm -f rules.txt status.tmp && exec '$build/quorant-run' \
  '$data/trans/lung.trans' 1 22 31 150 10238 10 rules.txt"
best_python "$dir" rule-groups "$data/trans/lung.trans" 1 22 10 python.txt
report "lung 1,22,k10" "$dir/rules.txt" "$dir/python.txt"
echo "ratio: Python over driver (wall), and (growth - input) over the driver's peak (memory)"
