#!/usr/bin/env bash
# Opens the cluster report of a small fixture in headless Chromium: the page must load
# without any console message (it has no script and loads nothing), show every plot and
# the escaped gene names in its DOM, and render coloured plots in a screenshot.
# Skipped (status 77) where Chromium is not installed.
#   report_in_browser.sh SOURCE_DIR BUILD_DIR JAVA
set -euo pipefail
source_dir=$1 build_dir=$2 java=$3
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "chromium not found (scripts/setup.sh installs it): skipped"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fixture=$source_dir/tests/fixtures/report
MINERS_JAR=$build_dir/miners.jar "$source_dir/scripts/report-clusters" --jaccard 1 \
  "$source_dir/samples/matrix.txt" "$fixture/result.txt" "$scratch/report" "$fixture/genes.txt" >/dev/null

flags=(--headless --disable-gpu --disable-background-networking --disable-component-update
       --disable-sync --no-first-run --hide-scrollbars --user-data-dir="$scratch/profile"
       --enable-logging=stderr --v=0 --window-size=1000,1400)
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
url=file://$scratch/report/index.html
timeout 120 "$browser" "${flags[@]}" --dump-dom "$url" >"$scratch/dom.html" 2>"$scratch/browser.log"
timeout 120 "$browser" "${flags[@]}" --screenshot="$scratch/shot.png" "$url" \
  >/dev/null 2>>"$scratch/browser.log"

failed=0
if grep -F ':CONSOLE' "$scratch/browser.log"; then
  echo "the page wrote to the console"; failed=1
fi
# Six clusters, each with a line plot and a heatmap.
svgs=$(grep -o '<svg' "$scratch/dom.html" | wc -l)
if [ "$svgs" -ne 12 ]; then
  echo "expected 12 plots in the page, found $svgs"; failed=1
fi
if ! grep -qF 'HLA-A&amp;B&lt;1&gt;' "$scratch/dom.html"; then
  echo "the gene name with markup characters is missing or unescaped"; failed=1
fi
"$java" "$source_dir/tests/host/ScreenshotCheck.java" "$scratch/shot.png" || failed=1
exit "$failed"
