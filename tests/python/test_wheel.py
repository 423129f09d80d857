"""The wheel: built offline from the checkout around the module the build made, installed
with pip --no-index into a fresh venv that sees Debian's packages, imported and run."""

import os
import subprocess
import sys
import venv

import pytest

from conftest import BUILD, CHECKOUT


def test_wheel_installs_into_a_fresh_venv_and_runs(tmp_path):
    module = next((BUILD / "python" / "miners").glob("_engines*.so"), None)
    if module is None:
        pytest.skip("the module is not built")
    environment = dict(os.environ, MINERS_MODULE=str(module))
    wheels = tmp_path / "wheels"
    subprocess.run(
        [sys.executable, "-m", "pip", "wheel", "--no-build-isolation", "--no-deps",
         "--no-index", "--quiet", "--wheel-dir", str(wheels), str(CHECKOUT)],
        check=True, env=environment,
    )
    (wheel,) = wheels.glob("miners-*-cp3*-*.whl")
    venv.create(tmp_path / "venv", system_site_packages=True, with_pip=True)
    python = str(tmp_path / "venv" / "bin" / "python")
    subprocess.run([python, "-m", "pip", "install", "--no-index", "--quiet", str(wheel)],
                   check=True)
    run = subprocess.run(
        [python, "-c",
         "import miners, numpy as np;"
         "m = miners.RegClusterBiclustering(0.1, 3, 4, 0.01).fit("
         "np.array([[1, 2, 3, 4], [2, 4, 6, 8], [8, 6, 4, 2]], float));"
         "print(miners.__file__, len(m.chains_))"],
        check=True, capture_output=True, text=True, cwd=tmp_path,
    )
    location, clusters = run.stdout.split()
    assert location.startswith(str(tmp_path / "venv")) and clusters == "1"
