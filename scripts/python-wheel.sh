#!/usr/bin/env bash
# Builds the Python package's wheel (miners-VERSION-cpXY-...whl) for /usr/bin/python3, or the
# Python named by PYTHON, into build/wheel (or the folder given), offline: the build uses
# the installed setuptools and pybind11 (scripts/setup.sh installs them).
#   scripts/python-wheel.sh [OUT_DIR]
#   pip install --no-index build/wheel/miners-*.whl     (in a venv made with --system-site-packages)
set -euo pipefail
cd "$(dirname "$0")/.."
python=${PYTHON:-/usr/bin/python3}
out=${1:-build/wheel}
"$python" -m pip wheel --no-build-isolation --no-deps --no-index --quiet --wheel-dir "$out" .
ls "$out"/miners-*.whl
