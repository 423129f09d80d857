#!/usr/bin/env bash
# Installs every Debian package that scripts/packages/*.list names and this machine lacks,
# then the libFuzzer runtime that matches the installed clang. Cheap when nothing is
# missing: no package tool runs at all. Needs root or sudo only when something is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing_packages() { # prints the packages whose probe is missing, one a line
  local list probe package
  for list in scripts/packages/*.list; do
    while read -r probe package _; do
      [ -n "$probe" ] || continue
      if [[ $probe == /* ]]; then
        [ -e "$probe" ] && continue
      else
        command -v "$probe" > /dev/null && continue
      fi
      echo "$package"
    done < <(sed 's/#.*//' "$list")
  done | sort -u
}

# clang finds libFuzzer's runtime only when the compiler-rt package of its own major
# version is there; the package name carries that version.
missing_fuzzer_runtime() {
  command -v clang++ > /dev/null || return 0
  local runtime version
  runtime=$(clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a")
  [ -f "$runtime" ] && return 0
  version=$(clang++ -dumpversion | cut -d. -f1)
  echo "libclang-rt-$version-dev"
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo > /dev/null; then
    sudo "$@"
  else
    echo "setup.sh: neither root nor sudo is available; as root, run:" >&2
    echo "    apt-get update && apt-get install -y ${packages[*]}" >&2
    exit 1
  fi
}

install_packages() {
  [ $# -gt 0 ] || return 0
  packages=("$@")
  echo "setup.sh: missing packages: $*"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install \
    -y -q --no-install-recommends "$@"
}

mapfile -t packages < <(missing_packages)
install_packages "${packages[@]}"
mapfile -t packages < <(missing_fuzzer_runtime)
install_packages "${packages[@]}" \
  || echo "setup.sh: no libFuzzer runtime for this clang; the fuzz stage will be skipped" >&2

# The cluster report's plotting library, at the version tools/report-web/package-lock.json
# pins; the build packs its one-file bundle into miners-tools.jar.
if [ ! -f tools/report-web/node_modules/vega/build/vega.min.js ]; then
  echo "setup.sh: installing the report's plotting library (npm ci in tools/report-web)"
  npm ci --prefix tools/report-web --no-audit --no-fund
fi
