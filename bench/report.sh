#!/usr/bin/env bash
# The cluster report's time on real data: yeast_cc (0.2 20 4 0.5) with its default shuffled
# copies, which must stay within a minute of wall time on 2 cores, and all_top2000
# (0.3 20 3 0.5, stopped at 60,000 clusters) without shuffles, which must stay under 30 s of
# CPU. Each search is mined once with the build's driver; each report runs from a copy of
# the build's jars, so a rebuild during the run cannot change them. Prints wall and CPU
# seconds (user + system, the JVM's threads and the library's together) and whether each
# is within its bound. With OLD_BUILD=DIR, the same reports of that build's jars run beside
# (without the options it does not know) and the ratios are printed.
#
#   bench/report.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/prelude.sh"
cp "$build/miners.jar" "$build/miners-tools.jar" "$work/"
if [ -n "${OLD_BUILD:-}" ]; then
  mkdir -p "$work/old"
  cp "$OLD_BUILD/miners.jar" "$OLD_BUILD/miners-tools.jar" "$work/old/"
fi

mine() { # mine NAME GENES CONDITIONS THRESHOLD MINGENE MINC EPSILON
  "$build/belmise-run" "$data/matrix/$1.matrix" "$2" "$3" "$4" "$5" "$6" "$7" \
    "$work/$1.result" > "$work/$1.log" 2>&1
}

# seconds NAME JAR_DIR OPTIONS...: "wall cpu" of one report
seconds() {
  local name=$1 jars=$2
  shift 2
  MINERS_JAR=$jars/miners.jar /usr/bin/time -f "%e %U %S" -o "$work/time" \
    "$here/cli_in_build.sh" ReportCommand "$@" "$data/matrix/$name.matrix" "$work/$name.result" \
    "$work/report-$name" > /dev/null 2> "$work/report.err" \
    || { cat "$work/report.err" >&2; exit 1; }
  awk '{printf "%.1f %.1f", $1, $2 + $3}' "$work/time"
}

check() { # check LABEL NAME BOUND_KIND BOUND OPTIONS...
  local label=$1 name=$2 kind=$3 bound=$4
  shift 4
  read -r wall cpu <<<"$(seconds "$name" "$work" "$@")"
  local measured=$wall
  [ "$kind" = cpu ] && measured=$cpu
  local verdict=within
  awk -v m="$measured" -v b="$bound" 'BEGIN {exit !(m > b)}' && verdict=OVER
  printf '%-40s wall %6.1f s  cpu %6.1f s  (%s bound %s s: %s)\n' "$label" "$wall" "$cpu" \
    "$kind" "$bound" "$verdict"
  if [ -n "${OLD_BUILD:-}" ]; then
    read -r old_wall old_cpu <<<"$(seconds "$name" "$work/old")"
    printf '%-40s wall %6.1f s  cpu %6.1f s  (new/old: wall %.2f, cpu %.2f)\n' \
      "  old build, no checks or shuffles" "$old_wall" "$old_cpu" \
      "$(awk -v a="$wall" -v b="$old_wall" 'BEGIN {print a / b}')" \
      "$(awk -v a="$cpu" -v b="$old_cpu" 'BEGIN {print a / b}')"
  fi
}

mine yeast_cc 2884 17 0.2 20 4 0.5
mine all_top2000 2000 128 0.3 20 3 0.5
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
check "yeast_cc, default shuffles" yeast_cc wall 60 --log "$work/yeast_cc.log"
check "all_top2000, no shuffles" all_top2000 cpu 30 --log "$work/all_top2000.log" --shuffles 0
