"""The example notebook runs from top to bottom (Debian's jupyter nbconvert) on the
repository's own data."""

import os
import subprocess
import sys

from conftest import BUILD, CHECKOUT


def test_example_notebook_runs(tmp_path):
    notebook = CHECKOUT / "examples" / "quorant_and_belmise.ipynb"
    environment = dict(os.environ, PYTHONPATH=str(BUILD / "python"))
    subprocess.run(
        [sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute",
         "--ExecutePreprocessor.timeout=600", "--output-dir", str(tmp_path), str(notebook)],
        check=True, env=environment, cwd=notebook.parent,
    )
