"""Builds the package's extension module with the project's CMake build, for the Python
that runs this script, and puts it in the package. With MINERS_MODULE naming a module the
build has made already (build/python/miners/_engines*.so), that one is packed instead."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


class CMakeModule(build_ext):
    def build_extension(self, extension):
        target = Path(self.get_ext_fullpath(extension.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(os.environ.get("MINERS_MODULE") or self.cmake_module(), target)

    def cmake_module(self):
        build_dir = Path(self.build_temp).resolve() / "cmake"
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=Release",
             "-DMINERS_TESTS=OFF", f"-DPython_EXECUTABLE={sys.executable}"],
            check=True,
        )
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(
            ["cmake", "--build", str(build_dir), "--target", "miners_engines", "-j", jobs],
            check=True,
        )
        return next((build_dir / "python" / "miners").glob("_engines*.so"))


setup(ext_modules=[Extension("miners._engines", sources=[])], cmdclass={"build_ext": CMakeModule})
