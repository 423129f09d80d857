#!/usr/bin/env bash
# cli_in_build.sh COMMAND ARGUMENTS...: runs the command-line class COMMAND (ClassifyCommand,
# ReportCommand) of the build folder of MINERS_JAR (miners.jar and miners-tools.jar there),
# as bin/classify and bin/report-clusters run it, so that the benches can compare two builds:
# the class is found in whichever package that build's miners-tools.jar holds it.
set -euo pipefail
command=$1
shift
tools_jar=$(dirname "${MINERS_JAR:?}")/miners-tools.jar
listing=$(unzip -Z1 "$tools_jar")
class=$(grep -x -m 1 "miners/[a-z]*/$command\.class" <<<"$listing") \
  || { echo "cli_in_build.sh: no $command in $tools_jar" >&2; exit 2; }
class=${class%.class}
exec java -cp "$tools_jar" "${class//\//.}" "$@"
