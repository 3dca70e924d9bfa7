"""Builds and installs the astrekon Python package: the extension module is built by the
project's own CMake (python/CMakeLists.txt), the Python files come from python/astrekon.

    pip install --no-build-isolation .

needs CMake, a C++17 compiler, pybind11 and NumPy for the interpreter pip runs (Debian's
pybind11-dev, python3-pybind11, python3-numpy, python3-dev, python3-setuptools, python3-wheel);
nothing is fetched.  The version is the library's, from CMakeLists.txt."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent
VERSION = re.search(r"project\(astrekon VERSION ([0-9.]+)",
                    (ROOT / "CMakeLists.txt").read_text()).group(1)


class CMakeExtension(Extension):
    """An extension whose sources CMake knows."""

    def __init__(self, name, target):
        super().__init__(name, sources=[])
        self.target = target


class CMakeBuild(build_ext):
    """Configures the project for a release build of the extension alone, builds it and copies
    the module where setuptools packs it."""

    def build_extension(self, ext):
        destination = Path(self.get_ext_fullpath(ext.name)).resolve()
        build = Path(self.build_temp).resolve() / "cmake"
        jobs = str(os.cpu_count() or 1)
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DASTREKON_BUILD_TESTS=OFF", "-DASTREKON_BUILD_BENCHMARKS=OFF",
                        f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", ext.target, "--parallel",
                        jobs], check=True)
        built = build / "python" / "astrekon" / destination.name
        destination.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, destination)
        # The atlas file that astrekon.place reads, made beside the module by the same build.
        atlas = build / "python" / "astrekon" / "places.bin"
        if atlas.exists():
            shutil.copyfile(atlas, destination.parent / "places.bin")


setup(
    name="astrekon",
    version=VERSION,
    description="Positions of the Sun, the Moon, the planets, Chiron and four asteroids",
    packages=["astrekon"],
    package_dir={"": "python"},
    package_data={"astrekon": ["py.typed", "*.pyi"]},
    ext_modules=[CMakeExtension("astrekon._astrekon", "astrekon_python")],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.7",
    install_requires=["numpy"],
    zip_safe=False,
)
