#!/usr/bin/env bash
# docs.sh [BUILD_DIR]: builds the documentation site into BUILD_DIR/site (default build/),
# with the javadoc of miners.jar beside its pages. mkdocs runs with --strict, so a link to a
# page or file that does not exist fails the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$root/build}")
javadoc=$build/javadoc
if [ ! -f "$javadoc/index.html" ]; then
  echo "docs: $javadoc/index.html not found; build first: cmake -S $root -B $build && cmake --build $build" >&2
  exit 1
fi
if ! command -v mkdocs > /dev/null; then
  echo "docs: mkdocs not found (scripts/setup.sh installs it)" >&2
  exit 1
fi
# mkdocs takes its pages from one folder: a copy of docs/ (its links to pages kept at the
# root followed) with the javadoc inside it.
pages=$build/site-pages
rm -rf "$pages"
cp -rL "$root/docs" "$pages"
cp -r "$javadoc" "$pages/javadoc"
config=$build/mkdocs.yml
printf 'INHERIT: %s\ndocs_dir: %s\nsite_dir: %s\n' "$root/mkdocs.yml" "$pages" "$build/site" > "$config"
mkdocs build --strict --config-file "$config"
echo "docs: $build/site/index.html"
