"""Finding and loading the astrekon shared library, and declaring its C functions to ctypes."""

import ctypes
import ctypes.util
import os
import sys
from pathlib import Path

ENVIRONMENT_VARIABLE = "ASTREKON_LIBRARY"

# The preset build folders of a source checkout, in the order they are tried.
_PRESET_BUILDS = ("dev", "release")


class LibraryNotFoundError(OSError):
    """The shared library could not be found or is not a loadable astrekon library."""


def _file_names():
    """The library's file names on this platform, the run-time name first."""
    if sys.platform == "win32":
        return ("astrekon.dll", "libastrekon.dll")
    if sys.platform == "darwin":
        return ("libastrekon.0.dylib", "libastrekon.dylib")
    return ("libastrekon.so.0", "libastrekon.so")


def _checkout_builds(package_dir):
    """The build folders of the source checkout the package sits in (python/astrekon beside a
    CMakeLists.txt): build/dev, build/release, then any other build/* folder."""
    root = package_dir.parent.parent
    if package_dir.parent.name != "python" or not (root / "CMakeLists.txt").is_file():
        return []
    build = root / "build"
    if not build.is_dir():
        return []
    presets = [build / name for name in _PRESET_BUILDS]
    others = sorted(p for p in build.iterdir() if p.is_dir() and p not in presets)
    return presets + others


def _install_folders(package_dir):
    """The library folder of the prefix the package is installed under: the package sits at
    LIBDIR/pythonX[.Y]/site-packages/astrekon (or dist-packages), and the library in LIBDIR
    (on Windows in the prefix's bin folder).  Nothing when the package sits elsewhere."""
    site = package_dir.parent
    version = site.parent
    if site.name not in ("site-packages", "dist-packages") or not version.name.startswith("python"):
        return []
    libdir = version.parent
    if sys.platform == "win32":
        return [libdir.parent / "bin", libdir]
    return [libdir]


def candidates(package_dir):
    """The places searched, in order, for a package that lives in package_dir: the build tree
    of the source checkout the package sits in, then the library folder of the prefix it is
    installed under.  No other folder is tried: not the working directory, and no folder above
    the package (a checkout in a shared folder must not load a library someone put there)."""
    package_dir = Path(package_dir)
    return [folder / name for folder in _checkout_builds(package_dir) + _install_folders(package_dir)
            for name in _file_names()]


def _open(path):
    """Loads one file and checks that it is the library; raises LibraryNotFoundError."""
    try:
        library = ctypes.CDLL(str(path))
    except OSError as error:
        raise LibraryNotFoundError(f"{path} cannot be loaded: {error}") from error
    missing = [name for name in _FUNCTIONS if not hasattr(library, name)]
    if missing:
        raise LibraryNotFoundError(
            f"{path} is not the astrekon library: it exports no {', '.join(missing)}")
    _declare(library)
    return library


def find_and_load(environ=None, package_dir=None, use_system=True):
    """Loads the library: from the path in ASTREKON_LIBRARY when that is set (and from nowhere
    else then), otherwise from the first candidate that exists, otherwise from the system's
    library path.  Raises LibraryNotFoundError naming every place tried."""
    environ = os.environ if environ is None else environ
    package_dir = Path(__file__).resolve().parent if package_dir is None else Path(package_dir)
    explicit = environ.get(ENVIRONMENT_VARIABLE)
    if explicit:
        path = Path(explicit)
        if not path.is_file():
            raise LibraryNotFoundError(
                f"{ENVIRONMENT_VARIABLE}={explicit}: no such file; set it to the path of the "
                f"astrekon shared library ({_file_names()[0]}) or unset it")
        return _open(path)

    failures = []
    tried = candidates(package_dir)
    for path in tried:
        if path.is_file():
            try:
                return _open(path)
            except LibraryNotFoundError as error:
                failures.append(str(error))
    if use_system:
        system = ctypes.util.find_library("astrekon")
        if system:
            return _open(system)
    places = "\n  ".join(str(path) for path in tried)
    reasons = "".join(f"\n{failure}" for failure in failures)
    raise LibraryNotFoundError(
        f"the astrekon shared library was not found.  Build it (cmake --workflow --preset "
        f"test), install it, or set {ENVIRONMENT_VARIABLE} to its path.  Tried:\n  {places}"
        f"\n  the system's library path{reasons}")


# The functions the module calls.
_FUNCTIONS = ("CALC", "MOONVAL", "NUTATION")


def _declare(library):
    """Declares the argument and result types of the functions the module calls."""
    c_double_p = ctypes.POINTER(ctypes.c_double)
    c_float_p = ctypes.POINTER(ctypes.c_float)
    c_int16_p = ctypes.POINTER(ctypes.c_int16)
    library.CALC.argtypes = [
        c_double_p, c_double_p, c_float_p, c_float_p, c_float_p, c_float_p, c_int16_p,
        c_int16_p, c_float_p, c_float_p, c_int16_p, c_float_p, c_float_p, c_int16_p]
    library.CALC.restype = None
    library.MOONVAL.argtypes = [
        ctypes.c_void_p, c_double_p, c_float_p, c_float_p, c_float_p, c_float_p, c_int16_p,
        c_double_p]
    library.MOONVAL.restype = None
    library.NUTATION.argtypes = [c_double_p, c_float_p, c_float_p]
    library.NUTATION.restype = None
