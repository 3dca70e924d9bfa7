"""Tests of the Python package: moments and their time scales, the checks of arguments, the
result objects, many moments at once, threads, events, and the same answers as the astrekon
tool on the same inputs.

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


class MomentTest(unittest.TestCase):
    """Moments as datetimes, dates, ISO texts and Julian days, on the tool's calendar."""

    CASES = [
        # (moment, Julian day, where the day comes from)
        (datetime.datetime(2000, 1, 1, 12), 2451545.0, "J2000.0, by definition"),
        (datetime.date(1992, 4, 12), 2448724.5, "Meeus, Astronomical Algorithms, ex. 47.a"),
        (datetime.datetime(1957, 10, 4, 19, 26, 24), 2436116.31, "Meeus ex. 7.a, 1957 Oct 4.81"),
        # Meeus ex. 7.b: 333 January 27 12h on the Julian calendar is JD 1842713.0.
        (datetime.datetime(333, 1, 27, 12), 1842713.0, "Meeus ex. 7.b, a Julian-calendar date"),
        ("0333-01-27T12:00", 1842713.0, "the same as a text"),
        # The calendar reform: Julian 1582-10-04 is followed by Gregorian 1582-10-15, JD 2299160.5
        # (Meeus, chapter 7).
        (datetime.date(1582, 10, 4), 2299159.5, "the last Julian day of the reform"),
        ("1582-10-15", 2299160.5, "the first Gregorian day"),
        ("-4712-01-01T12:00", 0.0, "the origin of Julian days, Meeus chapter 7"),
        # An aware datetime and a text with an offset are converted to UT.
        (datetime.datetime(2000, 1, 1, 17, 30, tzinfo=zone(5, 30)), 2451545.0, "UTC+05:30"),
        (datetime.datetime(2000, 1, 1, 7, tzinfo=zone(-5)), 2451545.0, "UTC-05:00"),
        ("2000-01-01T13:00+01:00", 2451545.0, "a text with an offset"),
        ("2000-01-01T06:30-0530", 2451545.0, "an offset west, without the colon, as the tool"),
        ("2000-01-01 12:00:00Z", 2451545.0, "a text in UTC"),
        ("2000-01-01T18:00:00.5", 2451545.25 + 0.5 / 86400.0, "a fraction of a second"),
    ]

    def test_julian_days(self):
        # The published days, read on the tool's calendar (Julian before 1582-10-15).
        for when, expected, what in self.CASES:
            with self.subTest(what):
                self.assertAlmostEqual(astrekon.julian_day(when, calendar="auto"), expected,
                                       delta=1e-9)

    def test_calendars_of_a_datetime(self):
        # Python's datetime is proleptic Gregorian: its ordinal counts days from 0001-01-01,
        # and 2000-01-01 12h is JD 2451545.0, so any date's Julian day follows from its
        # ordinal (datetime.toordinal, not the package).
        j2000 = datetime.datetime(2000, 1, 1, 12)
        for when in (datetime.datetime(1500, 2, 28), datetime.datetime(1582, 10, 10, 6),
                     datetime.datetime(333, 1, 27, 12), datetime.datetime(1, 1, 1)):
            with self.subTest(when):
                expected = 2451545.0 + (when - j2000) / datetime.timedelta(days=1)
                self.assertEqual(astrekon.julian_day(when), expected)
                self.assertEqual(astrekon.positions(when).jd_ut, expected)
                # Meeus ex. 7.b: Julian 333-01-27 12h is JD 1842713.0, a day after the
                # Gregorian date of the same name (the Julian calendar is a day behind from
                # 300-03-01 to 500-02-28).
                if when.year == 333:
                    self.assertEqual(astrekon.julian_day(when, calendar="julian"), 1842713.0)
                    self.assertEqual(expected, 1842713.0 - 1.0)
        # A daily series across 1500's Julian leap day and across the reform: one day a step on
        # the Gregorian calendar, two (and an error) on the tool's.
        days = [datetime.date(1500, 2, 28), datetime.date(1500, 3, 1)]
        self.assertEqual(np.diff(astrekon.positions(days).jd_ut).tolist(), [1.0])
        self.assertEqual(np.diff(astrekon.positions(days, calendar="auto").jd_ut).tolist(), [2.0])
        stamps = np.array(["1582-10-04", "1582-10-05"], dtype="datetime64[D]")
        self.assertEqual(np.diff(astrekon.positions(stamps).jd_ut).tolist(), [1.0])
        with self.assertRaises(ValueError):
            astrekon.positions(stamps, calendar="auto")
        with self.assertRaises(ValueError):
            astrekon.julian_day(datetime.date(2000, 1, 1), calendar="hebrew")

    def test_calendar_dates_of_julian_days(self):
        # The same published days read back into their dates, Julian before the reform.
        for jd, expected in ((2299159.5, (1582, 10, 4)), (2299160.5, (1582, 10, 15)),
                             (1842713.0, (333, 1, 27)), (0.0, (-4712, 1, 1))):
            with self.subTest(jd):
                self.assertEqual(tuple(astrekon.date_time(jd))[:3], expected)
        self.assertEqual(astrekon.date_time(2451545.25).hour, 18)
        for jd in (math.nan, 1e300):
            with self.subTest(jd), self.assertRaises(ValueError):
                astrekon.date_time(jd)
        # A NumPy scalar is one moment.
        self.assertEqual(astrekon.positions(tt=np.array(2451545.0)),
                         astrekon.positions(tt=2451545.0))

    def test_a_julian_day_names_its_scale(self):
        # ut= and scale="ut" are the same moment; tt= is the Julian day itself in TT.
        jd = 2451545.0
        by_ut, by_scale = astrekon.positions(ut=jd), astrekon.positions(jd, scale="ut")
        self.assertEqual(by_ut, by_scale)
        self.assertEqual(by_ut.jd_ut, jd)
        self.assertEqual(by_ut.jd_tt, jd + astrekon.delta_t_at(jd) / 86400.0)
        tt = astrekon.positions(tt=jd)
        self.assertEqual((tt.jd_tt, tt.jd_ut, tt.delta_t), (jd, None, None))
        self.assertEqual(astrekon.positions(jd, scale="tt"), tt)
        # A datetime is UT, or TT with scale="tt"; an aware one is converted first.
        self.assertEqual(astrekon.positions(datetime.datetime(2000, 1, 1, 12)), by_ut)
        self.assertEqual(astrekon.positions(datetime.datetime(2000, 1, 1, 12), scale="tt"), tt)
        self.assertEqual(astrekon.positions(datetime.datetime(2000, 1, 1, 13, tzinfo=zone(1))),
                         by_ut)
        # A given ΔT replaces the model's.
        given = astrekon.positions(ut=jd, delta_t=60.0)
        self.assertEqual((given.jd_tt, given.delta_t), (jd + 60.0 / 86400.0, 60.0))

    def test_delta_t(self):
        # The observed ΔT on 2000 January 1 is 63.83 s (IERS); delta_t_at takes the decimal
        # year of its day, 2000.0 at JD 2451544.5, 365.2425 days a year, as the C++ API says.
        self.assertAlmostEqual(astrekon.delta_t(2000.0), 63.83, delta=0.1)
        self.assertAlmostEqual(astrekon.delta_t_at(2451545.0),
                               astrekon.delta_t(2000.0 + 0.5 / 365.2425), delta=1e-9)

    def test_refused_moments(self):
        cases = [
            # (arguments, error, text the message holds)
            (dict(ut=math.nan), ValueError, "ut=nan is not a finite"),
            (dict(tt=math.inf), ValueError, "tt=inf is not a finite"),
            (dict(ut=1e300), ValueError, "ut=1e+300 is outside the calendar"),
            (dict(when="1582-10-10"), ValueError, "1582-10-10"),
            (dict(when="2024-02-30"), ValueError, "2024-02-30"),
            (dict(when="2024-03-20T25:00"), ValueError, "2024-03-20T25:00"),
            (dict(when="20 March 2024"), ValueError, "expected YYYY-MM-DD"),
            (dict(when=2451545.0), TypeError, "needs its time scale"),
            (dict(when=True, scale="ut"), TypeError, "not bool"),
            (dict(when=None), TypeError, "give one moment"),
            (dict(ut=2451545.0, tt=2451545.0), TypeError, "give one moment"),
            (dict(ut=2451545.0, scale="tt"), ValueError, "disagree"),
            (dict(when=2451545.0, scale="utc"), ValueError, "scale='utc'"),
            (dict(tt=2451545.0, delta_t=60.0), ValueError, "delta_t"),
        ]
        for arguments, error, text in cases:
            with self.subTest(arguments), self.assertRaises(error) as caught:
                astrekon.positions(**arguments)
            self.assertIn(text, str(caught.exception))


class ArgumentTest(unittest.TestCase):
    """Numbers out of bounds or not finite, and flags that are not bools, are refused."""

    def test_refused_arguments(self):
        cases = [
            # The offset and ΔT are bounded as in the tool: ±360 degrees, ±1 day.
            (dict(offset=1e39), ValueError, "offset=1e+39 is outside -360..360"),
            (dict(offset=math.nan), ValueError, "offset=nan is not finite"),
            (dict(offset=360.5), ValueError, "offset"),
            (dict(offset="30"), TypeError, "offset must be a real number"),
            (dict(delta_t=86401.0), ValueError, "delta_t=86401.0 is outside"),
            (dict(delta_t=-math.inf), ValueError, "delta_t=-inf is not finite"),
            (dict(obliquity=2.0), ValueError, "obliquity=2.0 is outside"),
            (dict(minor_only=2), TypeError, "minor_only must be True or False"),
            (dict(minor_only="1"), TypeError, "minor_only must be True or False"),
            (dict(true_node=None), TypeError, "true_node must be True or False"),
            (dict(amend_ceres=1), TypeError, "amend_ceres must be True or False"),
            (dict(bodies=["Mars", "Nibiru"]), KeyError, "Nibiru"),
        ]
        for arguments, error, text in cases:
            with self.subTest(arguments), self.assertRaises(error) as caught:
                astrekon.positions(ut=2451545.0, **arguments)
            self.assertIn(text, str(caught.exception))

    def test_bounds_themselves_are_taken(self):
        for arguments in (dict(offset=-360.0), dict(offset=360), dict(delta_t=86400.0),
                          dict(minor_only=np.True_)):
            with self.subTest(arguments):
                self.assertEqual(len(astrekon.positions(ut=2451545.0, **arguments)),
                                 7 if "minor_only" in arguments else 15)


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
            (dict(tt=[2451545.0, 0.0]), ValueError, "tt[1]=0 is outside the years 0 to 3999"),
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


class ChartTest(unittest.TestCase):
    """The chart of a moment at a place: sidereal time, angles, cusps, houses, ayanamsas."""

    def test_sidereal_time_angles_and_equal_houses(self):
        # Greenwich mean sidereal time at 2000-01-01 12:00 UT: 18h 41m 50.548s (the IAU 1982
        # expression's constant, Meeus eq. 12.4), to 0.04 s.
        self.assertAlmostEqual(astrekon.sidereal_time(ut=2451545.0).mean, 18.697374558,
                               delta=1e-5)
        for latitude, longitude in ((52.52, 13.405), (-33.87, 151.21), (0.0, -70.0)):
            with self.subTest(latitude=latitude, longitude=longitude):
                c = astrekon.chart("2024-03-20T12:00", latitude=latitude, longitude=longitude,
                                   system="equal")
                self.assertIs(c.status, astrekon.ChartStatus.Ok)
                self.assertEqual(c.system, astrekon.HouseSystem.Equal)
                # The midheaven and the ascendant from the RAMC and the obliquity by the
                # standard formulas (Meeus, chapter 14 and eq. 13.3 turned to the ecliptic).
                ramc, eps, phi = map(math.radians, (c.armc, c.obliquity, latitude))
                mc = math.degrees(math.atan2(math.sin(ramc), math.cos(ramc) * math.cos(eps)))
                asc = math.degrees(math.atan2(
                    math.cos(ramc), -(math.sin(ramc) * math.cos(eps)
                                      + math.tan(phi) * math.sin(eps))))
                self.assertAlmostEqual(angle_between(c.angles.midheaven, mc), 0.0, delta=1e-9)
                self.assertAlmostEqual(angle_between(c.angles.ascendant, asc), 0.0, delta=1e-9)
                self.assertAlmostEqual(c.local_sidereal_time * 15.0, c.armc, delta=1e-9)
                for k, cusp in enumerate(c.cusps):
                    self.assertAlmostEqual(angle_between(cusp, asc + 30.0 * k), 0.0, delta=1e-9)
                inside = c.house_of(c.angles.ascendant + 45.0)
                self.assertEqual(inside.house, 2)
                self.assertAlmostEqual(inside.degrees, 15.0, delta=1e-9)

    def test_where_houses_fail_and_refused_places(self):
        # Placidus has no cusps beyond the polar circle (66.56 degrees); a fallback serves then.
        polar = astrekon.chart(tt=2451545.0, latitude=70.0, longitude=0.0)
        self.assertIs(polar.status, astrekon.ChartStatus.NoHouses)
        self.assertIsNone(polar.cusps)
        self.assertIsNotNone(polar.angles)
        served = astrekon.chart(tt=2451545.0, latitude=70.0, longitude=0.0, fallback="porphyry")
        self.assertTrue(served.fallback_used)
        self.assertIs(served.system, astrekon.HouseSystem.Porphyry)
        pole = astrekon.chart(tt=2451545.0, latitude=90.0, longitude=0.0)
        self.assertIs(pole.status, astrekon.ChartStatus.Pole)
        self.assertIsNone(pole.angles)
        for arguments, error, text in (
                (dict(latitude=90.5, longitude=0.0), ValueError, "latitude=90.5"),
                (dict(latitude=0.0, longitude=math.nan), ValueError, "longitude=nan"),
                (dict(latitude=0.0, longitude=0.0, system="Nonsense"), KeyError, "Placidus"),
                (dict(latitude=0.0, longitude=0.0, offset=400.0), ValueError, "offset")):
            with self.subTest(arguments), self.assertRaises(error) as caught:
                astrekon.chart(tt=2451545.0, **arguments)
            self.assertIn(text, str(caught.exception))

    def test_ayanamsa_at_its_epoch(self):
        # Lahiri's ayanamsa is defined as 23 15' 00.658" (mean, 23.245524743 degrees) on
        # 1956-03-21 0h TT.
        jd = astrekon.julian_day("1956-03-21")
        self.assertAlmostEqual(astrekon.mean_ayanamsa("lahiri", jd), 23.245524743, delta=1e-8)
        self.assertAlmostEqual(astrekon.true_ayanamsa(astrekon.Ayanamsa.Lahiri, jd)
                               - astrekon.mean_ayanamsa("Lahiri", jd),
                               astrekon.positions(tt=jd).nutation.longitude, delta=1e-6)


class AspectsTest(unittest.TestCase):
    """Aspects of one chart and exact aspects over time, checked against the positions."""

    def longitude_at(self, body, jd_tt):
        return astrekon.positions(tt=jd_tt, bodies=[body])[body].longitude

    def test_chart_aspects_match_the_separations(self):
        p = astrekon.positions("2024-03-20T12:00")
        found = astrekon.chart_aspects("2024-03-20T12:00", aspects="all")
        self.assertTrue(found)
        for a in found:
            with self.subTest(a):
                definition = astrekon.aspect_definition(a.aspect)
                separation = abs(angle_between(p[a.first.name].longitude,
                                               p[a.second.name].longitude))
                self.assertAlmostEqual(a.separation, separation, delta=1e-5)
                self.assertAlmostEqual(a.orb, abs(separation - definition.angle), delta=1e-5)
                luminary = {a.first.name, a.second.name} & {"Sun", "Moon"}
                self.assertLessEqual(a.orb, definition.luminary_orb if luminary
                                     else definition.orb)
        # A tighter orb keeps only the closer aspects.
        tight = astrekon.chart_aspects("2024-03-20T12:00", orbs={a: 1.0 for a in astrekon.Aspect},
                                       luminary_orbs={a: 1.0 for a in astrekon.Aspect})
        self.assertTrue(all(a.orb <= 1.0 for a in tight))
        self.assertLess(len(tight), len(astrekon.chart_aspects("2024-03-20T12:00")))

    def test_exact_aspects_transits_and_returns(self):
        # Venus passed Mars on 2024-02-22 (almanacs); at every event the two longitudes stand
        # at the aspect's angle.
        events = astrekon.find_aspect_events("2024-01-01", "2024-03-01",
                                             bodies=["Venus", "Mars"], threads=2)
        self.assertEqual([(e.body, e.aspect, e.other) for e in events],
                         [(astrekon.Body.Venus, astrekon.Aspect.Conjunction,
                           astrekon.ChartPoint.Mars)])
        self.assertAlmostEqual(events[0].jd_tt, astrekon.julian_day("2024-02-22T12:00"),
                               delta=1.0)
        natal = astrekon.positions("1990-05-01T12:00", bodies=["Sun", "Moon"])
        transits = astrekon.find_transits("2024-01-01", "2024-12-31", natal, bodies=["Mars"],
                                          aspects=["trine", "square"])
        self.assertTrue(transits)
        for e in events + transits:
            with self.subTest(e):
                other = natal[e.other.name].longitude if e.natal else \
                    self.longitude_at(e.other.name, e.jd_tt)
                separation = abs(angle_between(self.longitude_at(e.body.name, e.jd_tt), other))
                self.assertAlmostEqual(separation, astrekon.aspect_definition(e.aspect).angle,
                                       delta=2e-3)
        # One solar return a year, where the Sun comes back to its natal longitude.
        returns = astrekon.find_returns("2024-01-01", "2024-12-31", "sun",
                                        natal["Sun"].longitude)
        self.assertEqual(len(returns), 1)
        self.assertAlmostEqual(angle_between(self.longitude_at("Sun", returns[0].jd_tt),
                                             natal["Sun"].longitude), 0.0, delta=1e-4)

    def test_refused_aspect_arguments(self):
        for arguments, error, text in (
                (dict(orbs={"trine": 20.0}), ValueError, "orbs[Trine]=20.0"),
                (dict(orbs={"trine": -1.0}), ValueError, "below 0"),
                (dict(aspects=["trine", "nonsense"]), KeyError, "Conjunction")):
            with self.subTest(arguments), self.assertRaises(error) as caught:
                astrekon.chart_aspects("2024-03-20", **arguments)
            self.assertIn(text, str(caught.exception))
        with self.assertRaises(KeyError):
            astrekon.find_transits("2024-01-01", "2024-02-01", {"Vulcan": 10.0})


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
