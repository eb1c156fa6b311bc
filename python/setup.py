"""Builds the extension module kestrova._native with CMake from the
repository this folder belongs to (the library, the tool's readers and the
pybind11 binding, python/CMakeLists.txt), then packages it with the Python
sources. KESTROVA_BUILD_DIR names a CMake build folder to reuse (the native
build, say); otherwise one is made under the setuptools build folder."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(Kestrova VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(os.environ.get("KESTROVA_BUILD_DIR") or Path(self.build_temp).resolve() / "cmake")
        build.mkdir(parents=True, exist_ok=True)
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DKESTROVA_PYTHON=ON",
                     f"-DPython3_EXECUTABLE={sys.executable}"]
        if not (build / "CMakeCache.txt").exists():
            configure += ["-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("KESTROVA_JOBS", str(os.cpu_count() or 2))
        subprocess.run(["cmake", "--build", str(build), "--target", "kestrova_python", "-j", jobs], check=True)
        built = next((build / "python").glob("_native*.so"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=version(),
    ext_modules=[Extension("kestrova._native", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
