"""Tests of the Python package: the result objects, many moments at once, threads, the stubs,
and the same answers as the astrekon tool on the same inputs (moments and arguments in
test_moments.py, houses and aspects in test_houses_and_aspects.py).

Long because it is a table of behaviours of one package, each group a test class of its own.

Run from the repository (CTest does this, test python_module):
    PYTHONPATH=build/dev/python ASTREKON_CLI=build/dev/bin/astrekon \\
        /usr/bin/python3 -m unittest discover -s python/tests"""

import ast
import datetime
import enum
import inspect
import json
import math
import os
import pickle
import subprocess
import threading
import unittest
from collections.abc import Mapping
from pathlib import Path

import numpy as np

import astrekon

UTC = datetime.timezone.utc


def single(value):
    """A number rounded to single precision, as the engine stores it."""
    return float(np.float32(value))


def angle_between(a, b):
    """The difference of two longitudes, degrees -180..180."""
    return (a - b + 180.0) % 360.0 - 180.0


def zone(hours, minutes=0):
    return datetime.timezone(datetime.timedelta(hours=hours, minutes=minutes))


class ObjectsTest(unittest.TestCase):
    """Positions, BodyPosition and Moon as a Python user handles them."""

    @classmethod
    def setUpClass(cls):
        cls.p = astrekon.positions(tt=2448908.5)  # 1992-10-13 0h TT, Meeus ex. 25.b

    def test_sized_iterable_and_indexed_by_body_or_any_case_name(self):
        p = self.p
        self.assertEqual(len(p), 15)
        self.assertEqual([b.body for b in p], list(astrekon.Body))
        self.assertEqual([b.name for b in p], [body.name for body in astrekon.Body])
        for key in (astrekon.Body.Mars, "Mars", "mars", "MARS", 5):
            with self.subTest(key):
                self.assertEqual(p[key], p[astrekon.Body.Mars])
                self.assertIn(key, p)
        self.assertEqual(p.bodies, tuple(astrekon.Body))

    def test_unknown_bodies_raise_key_error_listing_the_names(self):
        for key in ("Pluton", "", 0, 16, 2.0, None):
            with self.subTest(key), self.assertRaises(KeyError) as caught:
                self.p[key]
            self.assertIn("Sun, Moon, Mercury", str(caught.exception))
            self.assertNotIn(key, self.p)
        minor = astrekon.positions(tt=2448908.5, minor_only=True)
        with self.assertRaises(KeyError) as caught:
            minor["Mercury"]
        self.assertIn("not computed", str(caught.exception))
        only = astrekon.positions(tt=2448908.5, bodies=["moon", astrekon.Body.Vesta])
        self.assertEqual(only.bodies, (astrekon.Body.Moon, astrekon.Body.Vesta))
        self.assertEqual(only["Vesta"], self.p["Vesta"])

    def test_sign_and_degree_in_sign(self):
        # Meeus ex. 25.b: the Sun at 199.907372 degrees, 19.907 degrees into Libra.
        sun = self.p["Sun"]
        self.assertIs(sun.sign, astrekon.Sign.Libra)
        self.assertEqual((str(sun.sign), f"{sun.body}", int(sun.sign)), ("Libra", "Sun", 6))
        self.assertAlmostEqual(sun.degree_in_sign, 19.907372, delta=0.01)
        self.assertEqual(sun.degree_in_sign, sun.longitude - 180.0)
        for body in self.p:
            with self.subTest(body.name):
                self.assertEqual(body.sign * 30.0 + body.degree_in_sign, body.longitude % 360.0)
                self.assertTrue(0.0 <= body.degree_in_sign < 30.0)

    def test_repr_shows_the_digits_a_value_carries(self):
        # The default ephemeris gives doubles: repr gives the shortest digits that read back as
        # the value (Python's own repr of the float is the independent check).  As written the
        # longitude is a single held in a double (the Moon's a double of its own), and repr
        # gives the digits a single carries (NumPy's shortest float32 repr is the check).
        for body in self.p:
            with self.subTest(body.name):
                self.assertIn(f"longitude={body.longitude!r}", repr(body))
        written = astrekon.positions(tt=2448908.5, as_written=True)
        self.assertIn(f"longitude={written.moon.longitude!r}", repr(written["Moon"]))
        for body in written:
            if body.name == "Moon":
                continue
            with self.subTest("as written " + body.name):
                self.assertIn(f"longitude={np.float32(body.longitude)!r}".replace(
                    "np.float32(", "").rstrip(")"), repr(body))
                self.assertEqual(single(body.longitude), body.longitude)
        self.assertIn("Mars=", repr(self.p))

    def test_results_survive_pickling(self):
        # Results travel between processes (multiprocessing pickles them) bit for bit.
        p = self.p
        self.assertEqual(pickle.loads(pickle.dumps(p)), p)
        self.assertEqual(pickle.loads(pickle.dumps(p["Mars"])), p["Mars"])
        self.assertEqual(pickle.loads(pickle.dumps(p.moon)), p.moon)

    def test_published_positions(self):
        # Apparent positions from J. Meeus, Astronomical Algorithms (2nd ed.): the Sun at
        # 1992-10-13 0h TT (ex. 25.b, VSOP87: 199.907372, declination -7.78) and the Moon at
        # 1992-04-12 0h TT (ex. 47.a: 133.167265, -3.229126, 368409.7 km, mean node 274.400656).
        sun = self.p["Sun"]
        self.assertAlmostEqual(sun.longitude, 199.907372, delta=0.01)
        self.assertAlmostEqual(sun.declination, -7.78, delta=0.02)
        moon = astrekon.moon(tt=2448724.5)
        self.assertAlmostEqual(moon.longitude, 133.167265, delta=0.01)
        self.assertAlmostEqual(moon.latitude, -3.229126, delta=0.01)
        self.assertAlmostEqual(moon.distance, 368409.7, delta=1.0)
        self.assertAlmostEqual(moon.node, 274.400656, delta=0.001)
        self.assertFalse(moon.true_node)
        self.assertEqual(astrekon.positions(tt=2448724.5).moon, moon)

    def test_true_node_differs_from_the_mean_node_by_its_oscillation(self):
        mean = astrekon.moon(tt=2448724.5)
        true = astrekon.moon(tt=2448724.5, true_node=True)
        self.assertTrue(true.true_node)
        self.assertNotEqual(true.node, mean.node)
        self.assertLess(abs(angle_between(true.node, mean.node)), 2.0)
        self.assertEqual(true.longitude, mean.longitude)

    def test_obliquity_in_radians_as_in_the_cpp_api(self):
        # The true obliquity at J2000.0, 23.4377 degrees (mean 23.4393 minus the nutation in
        # obliquity, -0.0016 degrees, Meeus chapter 22).
        p = astrekon.positions(tt=2451545.0)
        self.assertAlmostEqual(math.degrees(p.obliquity), 23.4377, delta=0.001)
        self.assertAlmostEqual(astrekon.true_obliquity(2451545.0), 23.4377, delta=0.001)
        # With no tilt the Sun, on the ecliptic, has no declination.
        flat = astrekon.positions(tt=2451545.0, obliquity=0.0)
        self.assertEqual((flat.obliquity, flat["Sun"].declination_hundredths), (0.0, 0))
        # The Sun's geometric longitude at J2000.0: the mean longitude 280.466 plus the equation
        # of the centre, -0.085 degrees, in radians.
        self.assertAlmostEqual(p.sun_geometric_longitude, math.radians(280.381), delta=1e-4)

    def test_retrograde(self):
        # Mars was retrograde from 2020-09-09 to 2020-11-13 and direct around it.
        for when, retrograde in ((datetime.datetime(2020, 7, 1), False),
                                 (datetime.datetime(2020, 10, 13), True),
                                 (datetime.datetime(2021, 1, 1), False)):
            with self.subTest(when):
                self.assertEqual(astrekon.positions(when)["Mars"].retrograde, retrograde)

    def test_moon_declination_from_its_longitude_and_latitude(self):
        # The declination of the Moon's ecliptic position, as the standard formula gives it.
        p = astrekon.positions(tt=2448724.5)
        epsilon = p.obliquity
        lam, beta = math.radians(p.moon.longitude), math.radians(p.moon.latitude)
        expected = math.degrees(math.asin(math.sin(beta) * math.cos(epsilon)
                                          + math.cos(beta) * math.sin(epsilon) * math.sin(lam)))
        self.assertAlmostEqual(p["Moon"].declination, expected, delta=0.03)
        self.assertEqual(p["Moon"].longitude, p.moon.longitude)  # the double, in both

    def test_offset_shifts_every_longitude(self):
        plain = astrekon.positions(tt=2451545.0)
        shifted = astrekon.positions(tt=2451545.0, offset=30.0)
        for body in plain:
            with self.subTest(body.name):
                self.assertAlmostEqual(angle_between(shifted[body.body].longitude,
                                                     body.longitude), 30.0, delta=1e-3)
                self.assertEqual(shifted[body.body].declination_hundredths,
                                 body.declination_hundredths)


class ManyMomentsTest(unittest.TestCase):
    """positions() over arrays: the same bits as one moment at a time, on any threads."""

    def test_arrays_equal_single_calls(self):
        # Moments from 1850 to 2100, some outside the minor bodies' fitted range.
        jd = 2396758.5 + np.arange(40) * 2287.37
        for threads in (1, 3):
            for options in ({}, {"true_node": True, "offset": -12.5}):
                with self.subTest(threads=threads, **options):
                    many = astrekon.positions(ut=jd, threads=threads, **options)
                    self.assertEqual(many.size, len(jd))
                    self.assertEqual(list(many), [b.name for b in astrekon.Body])
                    for k, day in enumerate(jd):
                        one = astrekon.positions(ut=float(day), **options)
                        self.assertEqual(many.jd_tt[k], one.jd_tt)
                        self.assertEqual(many.delta_t[k], one.delta_t)
                        self.assertEqual(many.obliquity[k], one.obliquity)
                        self.assertEqual(many.moon.distance[k], one.moon.distance)
                        self.assertEqual(many.moon.longitude[k], one.moon.longitude)
                        for body in one:
                            row = many[body.name][k]
                            self.assertEqual((row.longitude, row.motion, row.declination,
                                              row.latitude, row.distance, row.right_ascension,
                                              row.retrograde, row.sign, row.degree_in_sign,
                                              row.in_fitted_range),
                                             (body.longitude, body.motion, body.declination,
                                              body.latitude, body.distance,
                                              body.right_ascension, body.retrograde,
                                              int(body.sign), body.degree_in_sign,
                                              body.in_fitted_range),
                                             (k, body.name))

    def test_sequences_of_moments(self):
        days = [datetime.datetime(1066, 10, 14, 9), "2024-03-20T12:00+05:30",
                datetime.datetime(1987, 6, 1, tzinfo=UTC)]
        many = astrekon.positions(days, bodies=["Sun", "moon"], threads=2)
        self.assertEqual(list(many), ["Sun", "Moon"])
        self.assertNotIn("Mars", many)
        for k, when in enumerate(days):
            with self.subTest(when):
                self.assertEqual(many["sun"].longitude[k],
                                 astrekon.positions(when)["Sun"].longitude)
        # NumPy's datetime64 is read as a naive datetime: UT, Julian before 1582-10-15.
        stamps = np.array(["1066-10-14T09:00", "1987-06-01", "2024-03-20T06:30:15.25"],
                          dtype="datetime64[ms]")
        naive = [datetime.datetime(1066, 10, 14, 9), datetime.datetime(1987, 6, 1),
                 datetime.datetime(2024, 3, 20, 6, 30, 15, 250000)]
        self.assertEqual(astrekon.positions(stamps, bodies=["Sun"]).jd_ut.tolist(),
                         [astrekon.julian_day(d) for d in naive])
        self.assertEqual(astrekon.positions(stamps[0]), astrekon.positions(naive[0]))

        class Column:
            """An array-like that is no ndarray (as a pandas column is)."""
            def __array__(self, dtype=None):
                return stamps

        self.assertEqual(astrekon.positions(Column(), bodies=["Sun"]).jd_ut.tolist(),
                         [astrekon.julian_day(d) for d in naive])
        tt = astrekon.positions(tt=[2451545.0, 2451546.0])
        self.assertTrue(np.isnan(tt.jd_ut).all())
        self.assertEqual(astrekon.positions(tt=range(2451545, 2451547))["Mars"].longitude.tolist(),
                         tt["Mars"].longitude.tolist())
        self.assertEqual(astrekon.positions(tt=np.array([])).size, 0)

    def test_minor_only_and_missing_values(self):
        many = astrekon.positions(tt=[2440000.5, 2440001.5], minor_only=True)
        self.assertEqual(list(many), ["Sun", "Moon", "Chiron", "Ceres", "Pallas", "Juno", "Vesta"])
        with self.assertRaises(KeyError):
            many["Mars"]
        moon_only = astrekon.positions(tt=[2440000.5], bodies=["Moon"])
        self.assertTrue(np.isnan(moon_only.radius).all())

    def test_refused_arrays_name_the_element(self):
        cases = [
            (dict(ut=np.array([2451545.0, np.nan])), ValueError, "ut[1]=nan"),
            (dict(tt=[2451545.0, 1e300]), ValueError, "tt[1]=1e+300"),
            (dict(when=["2024-01-01", "2024-13-01"]), ValueError, "when[1]"),
            (dict(when=np.array([2451545.0])), TypeError, "time scale"),
            (dict(when=np.array(["2000-01-01", "NaT"], dtype="datetime64[s]")), ValueError,
             "when[1] is not a date"),
            (dict(when=np.array(["1582-10-10"], dtype="datetime64[D]"), calendar="auto"),
             ValueError, "1582-10-05 to 1582-10-14"),
            (dict(tt=np.array([2451545.0], dtype=np.float32)), TypeError, "float32"),
            (dict(tt=[np.float32(2451545.0)]), TypeError, "float32"),
            (dict(tt=[2451545.0, 0.0]), ValueError, "tt[1]=0 is outside the years 0 to 2999"),
            (dict(tt=[2451545.0], fields=["longitude", "colour"]), ValueError, "no field"),
            (dict(tt=np.zeros((2, 2)) + 2451545.0), ValueError, "one-dimensional"),
            (dict(tt=[2451545.0], threads=0), ValueError, "threads=0"),
        ]
        for arguments, error, text in cases:
            with self.subTest(arguments), self.assertRaises(error) as caught:
                astrekon.positions(**arguments)
            self.assertIn(text, str(caught.exception))


class ThreadsTest(unittest.TestCase):
    """Calls from many threads give the results of a serial run."""

    def test_eight_threads_agree_with_a_serial_run(self):
        # Moments from 1900 to 2100, each with its own offset and node choice, so that a call
        # that read another's half-done work would show a different result.
        cases = [(2415020.5 + k * 73.123, k % 7 * 10.0, k % 2 == 1) for k in range(1000)]

        def compute(case):
            jd, offset, true_node = case
            return (astrekon.positions(tt=jd, offset=offset, true_node=true_node),
                    astrekon.moon(tt=jd, offset=offset, true_node=true_node))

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
        self.assertEqual([cases[k] for k in range(len(cases)) if results[k] != serial[k]], [])


class StubsTest(unittest.TestCase):
    """The type stubs (__init__.pyi) describe the package as it is: every public name, the
    parameters of every function, the members of every enum and the attributes of every class."""

    @classmethod
    def setUpClass(cls):
        tree = ast.parse((Path(astrekon.__file__).parent / "__init__.pyi").read_text())
        cls.stubs = {}
        for node in tree.body:
            if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
                cls.stubs.setdefault(node.name, node)
            elif isinstance(node, ast.AnnAssign):
                cls.stubs[node.target.id] = node
        cls.typed = (Path(astrekon.__file__).parent / "py.typed").is_file()

    def test_every_public_name(self):
        self.assertTrue(self.typed)
        self.assertEqual(sorted(set(astrekon.__all__) - set(self.stubs)), [])

    def test_functions_enums_and_classes(self):
        for name in astrekon.__all__:
            value = getattr(astrekon, name)
            stub = self.stubs[name]
            with self.subTest(name):
                if inspect.isfunction(value):
                    arguments = stub.args
                    self.assertEqual(
                        [(a.arg, "keyword" if a in arguments.kwonlyargs else "positional")
                         for a in arguments.posonlyargs + arguments.args + arguments.kwonlyargs
                         + ([arguments.kwarg] if arguments.kwarg else [])],
                        [(p.name, "keyword" if p.kind == p.KEYWORD_ONLY else "positional")
                         for p in inspect.signature(value).parameters.values()])
                elif isinstance(value, type) and issubclass(value, enum.Enum):
                    self.assertEqual({t.targets[0].id: t.value.value for t in stub.body},
                                     {m.name: m.value for m in value})
                elif isinstance(value, type):
                    declared = {n.name for n in stub.body if isinstance(n, ast.FunctionDef)}
                    declared |= {n.target.id for n in stub.body if isinstance(n, ast.AnnAssign)}
                    # What a tuple or a mapping brings is not the package's to declare.
                    inherited = set(dir(tuple)) | set(dir(Mapping))
                    public = {a for a in dir(value) if not a.startswith("_")} - inherited
                    self.assertEqual(public - declared, set())


class ChartPointsAndTimeKeysTest(unittest.TestCase):
    """The Moon's points, the lots, the midpoint and the time-keys as the C++ API gives them;
    expected values: the peer's mean node and mean apogee at J2000 TT (swetest -bj2451545.0
    -pmA: 125.0406852, 263.4642505) and the lots and midpoints by hand."""

    def test_lunar_points(self):
        points = astrekon.lunar_points(2451545.0)
        self.assertAlmostEqual(points[astrekon.ChartPoint.MeanNode][0], 125.0406852, delta=3 / 3600)
        self.assertAlmostEqual(points[astrekon.ChartPoint.Lilith][0], 263.4642505, delta=3 / 3600)
        self.assertEqual(len(points), 6)

    def test_lots_midpoint_and_progressions(self):
        self.assertAlmostEqual(astrekon.part_of_fortune(100.0, 40.0, 130.0), 190.0)
        self.assertAlmostEqual(astrekon.part_of_spirit(100.0, 200.0, 130.0), 30.0)
        self.assertAlmostEqual(astrekon.midpoint(350.0, 10.0), 0.0)
        self.assertAlmostEqual(astrekon.progressed_jd(2448029.0, 2448029.0 + 36524.219),
                               2448129.0)
        self.assertGreater(astrekon.solar_arc(2448029.0, 2460389.5), 30.0)
        with self.assertRaises(TypeError):
            astrekon.midpoint("a", 1.0)


class AgreementWithTheToolTest(unittest.TestCase):
    """The package and the tool read the same inputs as the same moment and give the same bits
    (the tool's JSON numbers carry every bit of a single)."""

    @classmethod
    def setUpClass(cls):
        cls.tool = os.environ.get("ASTREKON_CLI")
        if not cls.tool or not Path(cls.tool).is_file():
            raise unittest.SkipTest("set ASTREKON_CLI to the built astrekon tool")

    def run_tool(self, *arguments):
        out = subprocess.run([self.tool, *arguments, "--format", "json"], check=True,
                             capture_output=True, text=True).stdout
        return json.loads(out)

    def assert_bits(self, printed, value, what=None, as_written=False):
        """The tool writes a double of the default ephemeris in the digits that read back as it,
        and a single-precision value of the written one in nine digits (the Moon's longitude
        the single of its double)."""
        if as_written:
            self.assertEqual(single(printed), single(value), what)
        else:
            self.assertEqual(printed, value, what)

    def assert_same(self, tool, mine, moment):
        self.assertEqual(tool["jd_tt"], round(mine.jd_tt, 8))
        self.assertEqual(single(math.radians(tool["obliquity"])), single(mine.obliquity))
        for body in tool["bodies"].values():
            position = mine[body["name"]]
            if body["longitude"] is None:
                # No position (a minor body outside the span of its ephemeris): none in either.
                self.assertTrue(math.isnan(position.longitude), body["name"])
                continue
            written = bool(moment.get("as_written"))
            self.assert_bits(body["longitude"], position.longitude, body["name"], written)
            self.assert_bits(body["declination"], position.declination, body["name"], written)
            self.assertEqual(body["retrograde"], position.retrograde, body["name"])
            self.assertEqual(body["sign"], position.sign.name[:3], body["name"])
            # The geocentric place and the speed, as the tool prints them (9 significant digits,
            # the right ascension and the speed to 6 decimals).
            self.assertAlmostEqual(body["latitude"], position.latitude,
                                   delta=1e-8 * abs(position.latitude))
            self.assertAlmostEqual(body["distance_au"], position.distance,
                                   delta=1e-8 * position.distance)
            self.assertAlmostEqual(body["right_ascension"], position.right_ascension, delta=6e-7)
            # The speed of the same moment, as given (in UT, over moments spaced in UT).
            given = {k: v for k, v in moment.items()
                     if k in ("when", "ut", "tt", "scale", "delta_t", "offset", "as_written",
                              "calendar")}
            self.assertAlmostEqual(body["speed"], astrekon.longitude_speed(body["name"], **given),
                                   delta=6e-7)
        moon = tool["bodies"]["moon"]
        written = bool(moment.get("as_written"))
        self.assert_bits(moon["latitude"], mine.moon.latitude, "Moon", written)
        self.assert_bits(moon["distance_km"], mine.moon.distance, "Moon", written)
        self.assert_bits(moon["node"], mine.moon.node, "Moon", written)

    def test_same_moments_same_bits(self):
        cases = [
            # (tool arguments, the package's moment and options)
            (["1066-10-14T09:00"], dict(when=datetime.datetime(1066, 10, 14, 9), calendar="auto")),
            (["1987-06-01T00:00"], dict(when="1987-06-01")),
            (["2024-03-20T12:00+05:30"],
             dict(when=datetime.datetime(2024, 3, 20, 12, tzinfo=zone(5, 30)))),
            (["--jd", "2451545.0"], dict(ut=2451545.0)),
            (["--jd", "2433433.75", "--tt"], dict(tt=2433433.75)),
            (["--tt", "1850-01-01T06:00"], dict(when="1850-01-01T06:00", scale="tt")),
            (["--delta-t", "30", "1700-03-01"], dict(when="1700-03-01", delta_t=30.0)),
            (["--offset", "-24.1", "--true-node", "1492-10-12T12:00"],
             dict(when=datetime.datetime(1492, 10, 12, 12), offset=-24.1, true_node=True,
                  calendar="auto")),
            (["--as-written", "1950-01-01T00:00"], dict(when="1950-01-01", as_written=True)),
            (["--as-written", "1850-06-01T00:00"], dict(when="1850-06-01", as_written=True)),
        ]
        for arguments, moment in cases:
            with self.subTest(arguments):
                self.assert_same(self.run_tool(*arguments), astrekon.positions(**moment), moment)

    def test_aspects_as_the_tool_lists_them(self):
        # The tool's aspects at a place: the bodies' from body_motions, the Ascendant's and the
        # Midheaven's with their speeds over a minute either side, as the tool forms them.
        tool = self.run_tool("aspects", "2024-03-20T12:00", "--at", "52.52,13.405",
                             "--aspects", "all")
        when, place = "2024-03-20T12:00", dict(latitude=52.52, longitude=13.405)
        sun_to_pluto = [b for b in astrekon.Body if b <= astrekon.Body.Pluto]
        points = astrekon.body_motions(when, bodies=sun_to_pluto)
        minute = 1.0 / 1440.0
        now, before, after = (astrekon.chart(tt=astrekon.positions(when).jd_tt + d, **place)
                              for d in (0.0, -minute, minute))
        for name in ("ascendant", "midheaven"):
            speed = angle_between(getattr(after.angles, name), getattr(before.angles, name))
            points.append((name, getattr(now.angles, name), speed / (2.0 * minute)))
        mine = astrekon.aspects_among(points, aspects="all")
        self.assertEqual([(a["first"], a["aspect"], a["second"], a["applying"]) for a in tool],
                         [(a.first.name, astrekon.aspect_definition(a.aspect).name,
                           a.second.name, a.applying) for a in mine])
        for expected, aspect in zip(tool, mine):
            self.assertAlmostEqual(expected["orb"], aspect.orb, delta=6e-6)

        def rows(found):
            return [(a.first, a.aspect, a.second, a.separation, a.orb, a.applying) for a in found]

        self.assertEqual(rows(astrekon.chart_aspects(when, bodies=sun_to_pluto, aspects="all")),
                         rows(a for a in mine if a.second.name not in ("Ascendant", "Midheaven")))

    def test_events_as_the_tool_finds_them(self):
        # The tool's events of March 2024 (UT) for the Sun and the Moon: the same moments in TT
        # and UT to the 1e-8 day the tool prints, the same kinds, signs and longitudes.
        tool = self.run_tool("events", "--from", "2024-03-01", "--to", "2024-03-31",
                             "--bodies", "sun,moon")
        mine = astrekon.find_events("2024-03-01", "2024-03-31", bodies=["Sun", "Moon"])
        self.assertEqual(len(mine), len(tool))
        for event, expected in zip(mine, tool):
            with self.subTest(expected["time"]):
                self.assertAlmostEqual(event.jd_tt, expected["jd_tt"], delta=1e-8)
                self.assertAlmostEqual(event.jd_ut, expected["jd_ut"], delta=1e-8)
                self.assertEqual(event.body.name, expected["body"])
                self.assertEqual(astrekon.EventKind[
                    "".join(w.capitalize() for w in expected["event"].split())], event.kind)
                self.assertEqual(event.sign.name[:3], expected["sign"])
                if event.kind == astrekon.EventKind.Ingress:
                    # The tool shows an ingress on the sign's edge; the event lies within the
                    # one-second bisection of it (the Moon moves 0.00015 degrees a second).
                    self.assertEqual(expected["longitude"], event.sign * 30.0)
                    self.assertAlmostEqual(angle_between(event.longitude, event.sign * 30.0),
                                           0.0, delta=2e-4)
                else:
                    self.assertAlmostEqual(event.longitude, expected["longitude"], delta=6e-6)
        # The March equinox of 2024: 2024-03-20 03:06 UT (US Naval Observatory).
        equinox = next(e for e in mine if e.body == astrekon.Body.Sun)
        self.assertIs(equinox.sign, astrekon.Sign.Aries)
        self.assertAlmostEqual(equinox.jd_tt, astrekon.julian_day("2024-03-20T03:06")
                               + astrekon.delta_t_at(2460389.6) / 86400.0, delta=1.5 / 1440.0)

    def test_events_on_many_threads_are_those_of_one(self):
        # Three years of every body's events, searched a year a thread: the same list, field
        # by field, as on one thread; and a count of threads that is not a whole number from 1
        # is refused.
        one = astrekon.find_events("2023-01-01", "2026-01-01", threads=1)
        many = astrekon.find_events("2023-01-01", "2026-01-01", threads=4)
        self.assertGreater(len(one), 900)
        self.assertEqual([(e.jd_tt, e.body, e.kind, e.longitude, e.sign, e.retrograde)
                          for e in many],
                         [(e.jd_tt, e.body, e.kind, e.longitude, e.sign, e.retrograde)
                          for e in one])
        for bad in (0, -1, 2.5, True):
            with self.assertRaises(ValueError):
                astrekon.find_events("2024-01-01", "2024-02-01", threads=bad)


if __name__ == "__main__":
    unittest.main()
