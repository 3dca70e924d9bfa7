"""Tests of the Python module: how it finds the library and fails without one, and what
positions() and moon() return, against published positions and the engine's own relations.

Run from the repository (CTest does this):
    ASTREKON_LIBRARY=build/dev/libastrekon.so PYTHONPATH=python \
        python3 -m unittest discover -s python/tests"""

import ctypes
import ctypes.util
import datetime
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path

import astrekon
from astrekon import _loader


def built_library():
    """The library under test: ASTREKON_LIBRARY, as CTest sets it."""
    path = os.environ.get(astrekon.ENVIRONMENT_VARIABLE)
    if not path or not Path(path).is_file():
        raise unittest.SkipTest(f"set {astrekon.ENVIRONMENT_VARIABLE} to the built library")
    return Path(path)


def single(value):
    """A number rounded to single precision, as the engine stores it."""
    return ctypes.c_float(value).value


def angle_between(a, b):
    """The difference of two longitudes, degrees -180..180."""
    return (a - b + 180.0) % 360.0 - 180.0


class LoaderTest(unittest.TestCase):
    """Where the library is looked for, and the failures a user sees."""

    def setUp(self):
        self.root = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.root)

    def package_at(self, *parts):
        package = self.root.joinpath(*parts, "astrekon")
        package.mkdir(parents=True)
        return package

    def test_missing_explicit_path_names_the_variable_and_the_path(self):
        missing = self.root / "nowhere" / "libastrekon.so"
        with self.assertRaises(astrekon.LibraryNotFoundError) as caught:
            _loader.find_and_load(environ={"ASTREKON_LIBRARY": str(missing)},
                                  package_dir=self.package_at("python"))
        self.assertIn("ASTREKON_LIBRARY", str(caught.exception))
        self.assertIn(str(missing), str(caught.exception))

    def test_explicit_path_is_the_only_place_tried(self):
        # A library in the build tree must not be taken when the variable names a bad path.
        package = self.package_at("python")
        (self.root / "build" / "dev").mkdir(parents=True)
        shutil.copy(built_library(), self.root / "build" / "dev" / "libastrekon.so")
        with self.assertRaises(astrekon.LibraryNotFoundError):
            _loader.find_and_load(environ={"ASTREKON_LIBRARY": str(self.root / "missing.so")},
                                  package_dir=package)

    def test_file_that_is_not_a_library(self):
        text = self.root / "libastrekon.so"
        text.write_text("not a shared library\n")
        with self.assertRaises(astrekon.LibraryNotFoundError) as caught:
            _loader.find_and_load(environ={"ASTREKON_LIBRARY": str(text)})
        self.assertIn("cannot be loaded", str(caught.exception))

    @unittest.skipUnless(sys.platform.startswith("linux"), "the C library's file name")
    def test_library_without_the_interface(self):
        libc = ctypes.util.find_library("c")
        with self.assertRaises(astrekon.LibraryNotFoundError) as caught:
            _loader._open(libc)
        self.assertIn("exports no CALC, MOONVAL, NUTATION", str(caught.exception))

    def test_nothing_found_lists_every_place_tried(self):
        package = self.package_at("lib", "python3", "site-packages")
        with self.assertRaises(astrekon.LibraryNotFoundError) as caught:
            _loader.find_and_load(environ={}, package_dir=package, use_system=False)
        message = str(caught.exception)
        self.assertIn("ASTREKON_LIBRARY", message)
        self.assertIn(str(self.root / "lib" / _loader._file_names()[0]), message)

    def test_build_tree_of_the_checkout(self):
        # python/astrekon in a checkout finds build/dev before build/release.
        package = self.package_at("python")
        (self.root / "CMakeLists.txt").write_text("")
        for preset in ("release", "dev"):
            (self.root / "build" / preset).mkdir(parents=True)
            shutil.copy(built_library(), self.root / "build" / preset / "libastrekon.so")
        found = [p for p in _loader.candidates(package) if p.is_file()]
        self.assertEqual(found[0], self.root / "build" / "dev" / "libastrekon.so")
        library = _loader.find_and_load(environ={}, package_dir=package, use_system=False)
        self.assertEqual(Path(library._name), found[0])

    def test_no_folder_above_the_package_or_the_working_directory(self):
        # A library planted in lib/ of a folder above the checkout, above an installed prefix,
        # or in the working directory (a shared temporary folder, say) must never be loaded.
        shutil.copy(built_library(), self.root / "libastrekon.so.0")
        for folder in ("lib", "lib64", "build/dev"):
            (self.root / folder).mkdir(parents=True)
            shutil.copy(built_library(), self.root / folder / "libastrekon.so.0")
        for package in (self.package_at("shared", "checkout", "python"),
                        self.package_at("shared", "prefix", "lib", "python3", "site-packages"),
                        self.package_at("elsewhere")):
            with self.subTest(str(package)):
                (package.parent.parent / "CMakeLists.txt").write_text("")
                for path in _loader.candidates(package):
                    self.assertFalse(path.is_file(), path)
                cwd = os.getcwd()
                os.chdir(self.root)
                self.addCleanup(os.chdir, cwd)
                with self.assertRaises(astrekon.LibraryNotFoundError):
                    _loader.find_and_load(environ={}, package_dir=package, use_system=False)
                os.chdir(cwd)

    def test_installed_prefix(self):
        # PREFIX/lib/python3/site-packages/astrekon finds PREFIX/lib/libastrekon.so.0, the
        # run-time name that a runtime-only install has.
        package = self.package_at("lib", "python3", "site-packages")
        shutil.copy(built_library(), self.root / "lib" / "libastrekon.so.0")
        library = _loader.find_and_load(environ={}, package_dir=package, use_system=False)
        self.assertEqual(Path(library._name), self.root / "lib" / "libastrekon.so.0")
        self.assertTrue(hasattr(library, "CALC"))


class MomentTest(unittest.TestCase):
    """The moment given as a datetime or a Julian day."""

    CASES = [
        # (moment, Julian day, what it guards)
        (datetime.datetime(2000, 1, 1, 12), 2451545.0, "J2000.0 at noon"),
        (datetime.datetime(1900, 1, 1), 2415020.5, "the 1900 epoch's midnight"),
        (datetime.date(1992, 4, 12), 2448724.5, "a date alone is 0h"),
        (datetime.datetime(2000, 1, 1, 13, tzinfo=datetime.timezone(datetime.timedelta(hours=1))),
         2451545.0, "an aware datetime is read in UTC"),
        (2451545.25, 2451545.25, "a Julian day passes unchanged"),
    ]

    def test_julian_days(self):
        for when, expected, what in self.CASES:
            with self.subTest(what):
                self.assertEqual(astrekon.julian_day(when), expected)

    def test_rejects_other_types(self):
        for when in ("2000-01-01", None, True):
            with self.subTest(repr(when)), self.assertRaises(TypeError):
                astrekon.julian_day(when)


class PositionsTest(unittest.TestCase):
    """positions() and moon() against published positions and the engine's relations."""

    @classmethod
    def setUpClass(cls):
        astrekon.load(built_library())

    def test_published_positions(self):
        # Apparent positions from J. Meeus, Astronomical Algorithms (2nd ed.): the Sun at
        # 1992-10-13 0h TT (ex. 25.b, VSOP87: 199.907372) and the Moon at 1992-04-12 0h TT
        # (ex. 47.a: 133.167265, -3.229126, 368409.7 km, mean node 274.400656).
        sun = astrekon.positions(2448908.5)["Sun"]
        self.assertAlmostEqual(sun.longitude, 199.907372, delta=0.01)
        self.assertAlmostEqual(sun.declination, -7.78, delta=0.02)
        moon = astrekon.moon(2448724.5)
        self.assertAlmostEqual(moon.longitude, 133.167265, delta=0.01)
        self.assertAlmostEqual(moon.latitude, -3.229126, delta=0.01)
        self.assertAlmostEqual(moon.distance, 368409.7, delta=1.0)
        self.assertAlmostEqual(moon.node, 274.400656, delta=0.001)
        self.assertFalse(moon.true_node)

    def test_true_node_differs_from_the_mean_node_by_its_oscillation(self):
        mean = astrekon.moon(2448724.5)
        true = astrekon.moon(2448724.5, true_node=True)
        self.assertTrue(true.true_node)
        self.assertNotEqual(true.node, mean.node)
        self.assertLess(abs(angle_between(true.node, mean.node)), 2.0)
        self.assertEqual(true.longitude, mean.longitude)

    def test_every_body_and_its_range(self):
        p = astrekon.positions(datetime.datetime(2000, 1, 1, 12))
        self.assertEqual(list(p.bodies), list(astrekon.BODIES))
        for name, body in p.bodies.items():
            with self.subTest(name):
                self.assertEqual(body.index, astrekon.BODIES[name])
                self.assertTrue(-1.0 < body.longitude <= 360.0)
                self.assertLessEqual(abs(body.declination), 90.0)
        self.assertAlmostEqual(p.obliquity, 23.4377, delta=0.001)  # true obliquity at J2000
        # The Sun's geometric longitude at J2000.0: the mean longitude 280.466 plus the equation
        # of the centre, -0.085 degrees.
        self.assertAlmostEqual(p.sun_geometric_longitude, math.radians(280.381), delta=1e-4)

    def test_retrograde(self):
        # Mars was retrograde from 2020-09-09 to 2020-11-13 and direct around it.
        cases = [
            (datetime.datetime(2020, 7, 1), False, "Mars direct before its station"),
            (datetime.datetime(2020, 10, 13), True, "Mars retrograde at opposition"),
            (datetime.datetime(2021, 1, 1), False, "Mars direct again"),
        ]
        for when, retrograde, what in cases:
            with self.subTest(what):
                self.assertEqual(astrekon.positions(when)["Mars"].retrograde, retrograde)

    def test_moon_declination_from_its_longitude_and_latitude(self):
        # The declination of the Moon's ecliptic position, as the standard formula gives it.
        p = astrekon.positions(2448724.5)
        moon, epsilon = p.moon, math.radians(p.obliquity)
        lam, beta = math.radians(moon.longitude), math.radians(moon.latitude)
        expected = math.degrees(math.asin(math.sin(beta) * math.cos(epsilon)
                                          + math.cos(beta) * math.sin(epsilon) * math.sin(lam)))
        self.assertAlmostEqual(p["Moon"].declination, expected, delta=0.03)
        # The Moon's slot holds its longitude in single precision.
        self.assertEqual(p["Moon"].longitude, ctypes.c_float(moon.longitude).value)

    def test_offset_shifts_every_longitude(self):
        plain = astrekon.positions(2451545.0)
        shifted = astrekon.positions(2451545.0, offset=30.0)
        for name in astrekon.BODIES:
            with self.subTest(name):
                self.assertAlmostEqual(
                    angle_between(shifted[name].longitude, plain[name].longitude), 30.0,
                    delta=1e-3)
                self.assertEqual(shifted[name].declination_hundredths,
                                 plain[name].declination_hundredths)

    def test_minor_only_leaves_out_mercury_to_pluto(self):
        full = astrekon.positions(2440000.5)
        minor = astrekon.positions(2440000.5, minor_only=True)
        self.assertEqual(set(minor.bodies), {"Sun", "Moon", "Chiron", "Ceres", "Pallas", "Juno",
                                             "Vesta"})
        for name in minor.bodies:
            with self.subTest(name):
                self.assertEqual(minor[name], full[name])

    def test_given_obliquity_is_used(self):
        p = astrekon.positions(2451545.0, obliquity=0.0)
        self.assertEqual(p.obliquity, 0.0)
        # With no tilt the Sun, on the ecliptic, has no declination.
        self.assertEqual(p["Sun"].declination_hundredths, 0)

    def test_datetime_and_julian_day_give_the_same_bits(self):
        self.assertEqual(astrekon.positions(datetime.datetime(1950, 6, 1, 6)),
                         astrekon.positions(2433433.75))

    def test_non_finite_moments_return(self):
        # The engine gives defined results for every input; a NaN latitude of the Moon must
        # reach the Moon-declination mode as 0 hundredths, not raise on its way there.
        for when in (math.nan, math.inf):
            with self.subTest(when):
                p = astrekon.positions(when)
                self.assertTrue(math.isnan(p.moon.latitude))
                self.assertEqual(p["Moon"].declination_hundredths, 0)
                self.assertEqual(len(p.bodies), 15)

class ThreadsTest(unittest.TestCase):
    """Calls from many threads give the results of a serial run: the C functions share one work
    area, and ctypes lets other threads run during each call."""

    @classmethod
    def setUpClass(cls):
        astrekon.load(built_library())

    def test_eight_threads_agree_with_a_serial_run(self):
        # Moments from 1900 to 2100, each with its own offset and node choice, so that a call
        # that read another's half-done work area would show a different result.
        cases = [(2415020.5 + k * 73.123, k % 7 * 10.0, k % 2 == 1) for k in range(1000)]

        def compute(case):
            jd, offset, true_node = case
            return (astrekon.positions(jd, offset=offset, true_node=true_node),
                    astrekon.moon(jd, offset=offset, true_node=true_node))

        serial = [compute(case) for case in cases]
        results = [None] * len(cases)

        def worker(first):
            for k in range(first, len(cases), 8):
                results[k] = compute(cases[k])

        threads = [threading.Thread(target=worker, args=(first,)) for first in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        differing = [cases[k] for k in range(len(cases)) if results[k] != serial[k]]
        self.assertEqual(differing, [])


class AgreementWithTheCommandLineTest(unittest.TestCase):
    """The module and the C++ API (through the astrekon tool's JSON, whose numbers carry every
    bit of a single) give the same results: the same moment, obliquity of date and Moon
    protocol."""

    @classmethod
    def setUpClass(cls):
        astrekon.load(built_library())
        cls.tool = os.environ.get("ASTREKON_CLI")
        if not cls.tool or not Path(cls.tool).is_file():
            raise unittest.SkipTest("set ASTREKON_CLI to the built astrekon tool")

    def tool_positions(self, jd, *options):
        out = subprocess.run([self.tool, "--jd", repr(jd), "--tt", "--format", "json", *options],
                             check=True, capture_output=True, text=True).stdout
        return json.loads(out)

    def test_same_bits_over_three_centuries(self):
        # Moments 1850 to 2100 at odd hours, with the true node every other time.
        for k in range(24):
            jd = 2396758.5 + k * 3981.37
            true_node = k % 2 == 1
            with self.subTest(jd=jd, true_node=true_node):
                tool = self.tool_positions(jd, *(["--true-node"] if true_node else []))
                mine = astrekon.positions(jd, true_node=true_node)
                self.assertEqual(single(tool["obliquity"]), single(mine.obliquity))
                for body in tool["bodies"].values():
                    position = mine[body["name"]]
                    self.assertEqual(single(body["longitude"]), single(position.longitude),
                                     body["name"])
                    self.assertEqual(body["declination"], position.declination, body["name"])
                    self.assertEqual(body["retrograde"], position.retrograde, body["name"])
                moon = tool["bodies"]["moon"]
                self.assertEqual(single(moon["latitude"]), mine.moon.latitude)
                self.assertEqual(single(moon["distance_km"]), mine.moon.distance)
                self.assertEqual(single(moon["node"]), mine.moon.node)


if __name__ == "__main__":
    unittest.main()
