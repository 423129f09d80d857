#!/usr/bin/env bash
# Opens the cluster report of a small fixture, with a few shuffled copies, in headless
# Chromium: the index page and a family page must run their scripts without any console
# message; the index's DOM must hold the top cluster's gene names (escaped), the colour
# legend, the family table sorted by its FDR column, the condition-usage panel and a figure
# exported as SVG; a gene looked up through the index (index.html?gene=NAME) must lead to
# its families; a screenshot of the index (build folder: report-screenshot.png) must show
# coloured plots.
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
MINERS_JAR=$build_dir/miners.jar "$source_dir/bin/report-clusters" --top 1 --shuffles 3 \
  --threshold 0.2 --min-genes 3 --min-conditions 3 --epsilon 0.5 \
  "$source_dir/samples/matrix.txt" "$fixture/result.txt" "$scratch/report" "$fixture/genes.txt" >/dev/null

# A fresh profile, nothing fetched or synchronised; virtual time lets the plots finish.
flags=(--headless --no-sandbox --disable-gpu --disable-quic --no-first-run
       --disable-background-networking --disable-component-update --disable-sync
       --hide-scrollbars --user-data-dir="$scratch/profile" --enable-logging=stderr --v=0
       --window-size=1200,1600 --virtual-time-budget=10000)
open_page() { # open_page URL DOM_FILE: the DOM after the scripts ran; the log gathered
  timeout 120 "$browser" "${flags[@]}" --dump-dom "$1" >"$2" 2>>"$scratch/browser.log"
}
open_page "file://$scratch/report/index.html" "$scratch/index.html"
open_page "file://$scratch/report/families/family-2.html" "$scratch/family.html"
open_page "file://$scratch/report/families/family-2.html?gene=cdc28" "$scratch/gene.html"
screenshot=$build_dir/report-screenshot.png
timeout 120 "$browser" "${flags[@]}" --screenshot="$screenshot" \
  "file://$scratch/report/index.html" >/dev/null 2>>"$scratch/browser.log"

failed=0
if grep -F ':CONSOLE' "$scratch/browser.log"; then
  echo "a page wrote to the console"; failed=1
fi
top_family=$(sed -n '/<section id="family-1">/,/<\/section>/p' "$scratch/index.html")
for name in 'CDC28 CLN1 CLN2' 'HLA-A&amp;B&lt;1&gt;'; do
  if ! grep -qF "$name" <<<"$top_family"; then
    echo "the top cluster's section lacks '$name'"; failed=1
  fi
done
checks=('class="[^"]*role-legend' 'the colour legend'
        'id="families" class="[^"]*dataTable' 'the family table'
        '<th class="sorting' 'sortable columns'
        '<th class="[^"]*sorting_asc"[^>]*>FDR</th>' 'the table sorted by FDR'
        'id="usage-starts"[^>]*><svg' 'the condition-usage panel'
        'class="export-svg"[^>]*data-start="&lt;svg"' 'a figure exported as SVG'
        'id="heatmap-1"[^>]*><svg' 'the top family heatmap')
for ((i = 0; i < ${#checks[@]}; i += 2)); do
  if ! grep -q "${checks[i]}" "$scratch/index.html"; then
    echo "the page lacks ${checks[i + 1]}"; failed=1
  fi
done
if ! grep -q 'id="heatmap-2"[^>]*><svg' "$scratch/family.html"; then
  echo "the family page draws no heatmap"; failed=1
fi
# CDC28 rises in both families: the first drawn in the index, the second on its own page
if ! grep -qF '<b>CDC28</b> is in 2 families:<ul class="hits"><li><a href="../index.html#family-1">family 1 (p, rising, FDR 0)</a></li><li><a href="family-2.html">' \
    "$scratch/gene.html"; then
  echo "the gene index does not lead from CDC28 to its families"; failed=1
fi
echo "screenshot: $screenshot"
"$java" "$source_dir/tests/report/ScreenshotCheck.java" "$screenshot" || failed=1
exit "$failed"
