"""The example notebook runs from top to bottom (Debian's jupyter nbconvert)."""

import os
import subprocess
import sys

import pytest

from conftest import BUILD, CHECKOUT, SHARED


def test_example_notebook_runs(tmp_path):
    if not (SHARED / "data").is_dir():
        pytest.skip(f"no shared data at {SHARED}")
    notebook = CHECKOUT / "examples" / "reg_clusters_and_rule_groups.ipynb"
    environment = dict(os.environ, MINERS_SHARED=str(SHARED),
                       PYTHONPATH=str(BUILD / "python"))
    subprocess.run(
        [sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute",
         "--ExecutePreprocessor.timeout=600", "--output-dir", str(tmp_path), str(notebook)],
        check=True, env=environment, cwd=notebook.parent,
    )
