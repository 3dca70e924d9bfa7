"""Tests of the package's moments and their time scales (datetimes, dates, texts, Julian days,
calendars) and of the checks of its arguments.

Run as test_astrekon.py is (CTest's python_module runs every test_*.py)."""

import datetime
import math
import unittest

import numpy as np

import astrekon

UTC = datetime.timezone.utc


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


if __name__ == "__main__":
    unittest.main()
