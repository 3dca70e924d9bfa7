"""Builds and installs the astrekon Python package: the extension module is built by the
project's own CMake (python/CMakeLists.txt), the Python files come from python/astrekon.

    pip install --no-index --no-build-isolation .             # into this interpreter
    pip wheel --no-index --no-build-isolation --no-deps -w dist .   # a wheel, in dist/

need CMake, a C++17 compiler, and for the interpreter pip runs setuptools, wheel, NumPy and
pybind11 with its headers (Debian's python3-setuptools, python3-wheel, python3-numpy,
python3-pybind11, pybind11-dev and python3-dev); nothing is fetched.  The interpreter is checked
first: what it lacks is said in one line.  The version is the library's, from CMakeLists.txt."""

import importlib.util
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path


def missing():
    """What this interpreter lacks to build the package: its modules and programs by name."""
    lacks = [name for name in ("setuptools", "wheel", "numpy", "pybind11")
             if importlib.util.find_spec(name) is None]
    if shutil.which("cmake") is None:
        lacks.append("cmake")
    return lacks


if missing():
    sys.exit(f"astrekon: {sys.executable} lacks {', '.join(missing())}: use Debian's "
             f"/usr/bin/python3 with apt-get install python3-setuptools python3-wheel "
             f"python3-numpy python3-pybind11 pybind11-dev python3-dev cmake, or install "
             f"them for this interpreter")

from setuptools import Extension, setup  # noqa: E402 -- after the check of the interpreter
from setuptools.command.build_ext import build_ext  # noqa: E402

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
