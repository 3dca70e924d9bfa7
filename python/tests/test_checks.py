"""Tests of the package's checks and of the options it shares with the tool: the span of years
and any_epoch, the sidereal zodiac, the helpers' refusals, and results that are no sentinels.

Run as test_astrekon.py is (CTest's python_module runs every test_*.py)."""

import json
import math
import os
import subprocess
import unittest
from pathlib import Path

import numpy as np

import astrekon


def single(value):
    """A number rounded to single precision, as the tool prints it."""
    return float(np.float32(value))


class SpanOfYearsTest(unittest.TestCase):
    """The years 0..2999 the tool stands behind; outside them only with any_epoch=True, marked."""

    def test_outside_the_years_refused_unless_any_epoch(self):
        # -0001-12-31 and 3000-01-01 lie just outside (JD 1721057.5 is 0000-01-01 0h on the
        # Julian calendar, Meeus ch. 7; 3000-01-01 0h Gregorian is JD 2816787.5, from
        # datetime(3000, 1, 1).toordinal() + 1721424.5).
        for jd in (1721057.5 - 1.0, 2816787.5, -278000 * 365.25):
            with self.subTest(jd):
                with self.assertRaisesRegex(ValueError, "any_epoch=True"):
                    astrekon.positions(tt=jd)
                p = astrekon.positions(tt=jd, any_epoch=True)
                self.assertTrue(p.extrapolated)
                self.assertTrue(all(body.extrapolated for body in p))
                self.assertIn("extrapolated", repr(p["Sun"]))
        for jd in (1721057.5, 2816787.5 - 1e-3):
            with self.subTest(jd):
                self.assertFalse(astrekon.positions(tt=jd).extrapolated)
        many = astrekon.positions(tt=[2451545.0, 0.0], any_epoch=True)
        self.assertEqual(many.extrapolated.tolist(), [False, True])
        with self.assertRaisesRegex(ValueError, "start"):
            astrekon.find_events(-10000.0, 0.0, scale="tt")
        for function in (astrekon.moon, astrekon.sidereal_time):
            with self.subTest(function.__name__), self.assertRaises(ValueError):
                function(tt=0.0)


class HelpersRefuseTest(unittest.TestCase):
    """Every helper raises ValueError for a number that is not finite or out of its span."""

    def test_not_finite_or_out_of_span(self):
        helpers = [astrekon.delta_t, astrekon.delta_t_at, astrekon.mean_obliquity,
                   astrekon.true_obliquity, lambda jd: astrekon.mean_ayanamsa("lahiri", jd),
                   lambda jd: astrekon.true_ayanamsa("lahiri", jd), astrekon.utc_datetime]
        for helper in helpers:
            for bad in (math.nan, math.inf, -math.inf, 1e300):
                with self.subTest(helper=helper, value=bad), self.assertRaises(ValueError):
                    helper(bad)
        # In their spans they answer as before: ΔT on 2000-01-01 is 63.83 s (IERS).
        self.assertAlmostEqual(astrekon.delta_t_at(2451544.5), 63.83, delta=0.1)

    def test_house_of_a_chart_without_houses(self):
        # Placidus has no cusps at 80 degrees north; the chart's house_of refuses, not house 0.
        c = astrekon.chart("2024-03-20T12:00", latitude=80.0, longitude=0.0)
        self.assertNotEqual(c.status, astrekon.ChartStatus.Ok)
        with self.assertRaisesRegex(ValueError, "no houses"):
            c.house_of(10.0)
        ok = astrekon.chart("2024-03-20T12:00", latitude=52.52, longitude=13.405)
        self.assertIn(ok.house_of(10.0).house, range(1, 13))
        with self.assertRaises(ValueError):
            ok.house_of(math.nan)


class SiderealAsTheToolTest(unittest.TestCase):
    """sidereal= gives the tool's --sidereal longitudes, and its speeds are the tool's."""

    @classmethod
    def setUpClass(cls):
        cls.tool = os.environ.get("ASTREKON_CLI")
        if not cls.tool or not Path(cls.tool).is_file():
            raise unittest.SkipTest("set ASTREKON_CLI to the built astrekon tool")

    def test_same_bits_as_the_tool(self):
        for ayanamsa, when in (("lahiri", "2024-03-20T12:00"), ("raman", "1950-06-01T00:00")):
            with self.subTest(ayanamsa):
                out = subprocess.run([self.tool, when, "--sidereal", ayanamsa, "--format",
                                      "json"], check=True, capture_output=True, text=True).stdout
                tool = json.loads(out)
                mine = astrekon.positions(when, sidereal=ayanamsa)
                many = astrekon.positions([when, when], sidereal=ayanamsa)
                for body in tool["bodies"].values():
                    self.assertEqual(single(body["longitude"]),
                                     single(mine[body["name"]].longitude), body["name"])
                    self.assertEqual(many[body["name"]].longitude[1],
                                     mine[body["name"]].longitude)
                    self.assertAlmostEqual(body["speed"],
                                           astrekon.longitude_speed(body["name"], when),
                                           delta=6e-7)
                self.assertEqual(single(tool["offset"]), single(many.offset[0]))
        with self.assertRaisesRegex(ValueError, "exclude"):
            astrekon.positions(tt=2451545.0, sidereal="lahiri", offset=1.0)
        with self.assertRaises(KeyError):
            astrekon.positions(tt=2451545.0, sidereal="vedic")


class FieldsTest(unittest.TestCase):
    """bodies= and fields= keep only what is asked for, with the same values as all of it."""

    def test_fields_and_chunks_agree_with_the_whole(self):
        days = np.arange(2451545.0, 2451545.0 + 100.0, 0.37)
        whole = astrekon.positions(tt=days)
        lean = astrekon.positions(tt=days, bodies=["Moon", "Mars"], fields=["longitude", "node"])
        self.assertEqual(list(lean), ["Moon", "Mars"])
        self.assertEqual(lean["Mars"].dtype.names, ("longitude",))
        self.assertEqual(lean.moon.dtype.names, ("longitude", "node"))
        for body in ("Moon", "Mars"):
            np.testing.assert_array_equal(lean[body].longitude, whole[body].longitude)
        np.testing.assert_array_equal(lean.moon.node, whole.moon.node)
        # The speeds of the default ephemeris, the same in both forms; none as written.
        one = astrekon.positions(tt=float(days[3]))
        self.assertEqual(whole["Mars"].longitude_speed[3], one["Mars"].longitude_speed)
        self.assertEqual(one["Mars"].longitude_speed < 0, one["Mars"].retrograde)
        self.assertIsNone(astrekon.positions(tt=float(days[3]), as_written=True)["Mars"]
                          .longitude_speed)
        # 8 bytes a body and a field: two bodies' and the Moon's two fields.
        self.assertEqual(lean.nbytes, days.size * 8 * 4)
        with self.assertRaisesRegex(AttributeError, "not asked for"):
            lean.jd_tt
        chunks = list(astrekon.iter_positions(days, chunk=64, scale="tt", bodies="Sun",
                                              fields="longitude"))
        self.assertEqual([c.size for c in chunks], [64, 64, 64, 64, days.size - 256])
        np.testing.assert_array_equal(np.concatenate([c["Sun"].longitude for c in chunks]),
                                      whole["Sun"].longitude)


if __name__ == "__main__":
    unittest.main()
