"""Tests of the houses of a moment at a place and of the aspects: of one moment, among given
points, exact between moving bodies, transits and returns.

Run as test_astrekon.py is (CTest's python_module runs every test_*.py)."""

import math
import unittest

import astrekon


def angle_between(a, b):
    """The difference of two longitudes, degrees -180..180."""
    return (a - b + 180.0) % 360.0 - 180.0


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


if __name__ == "__main__":
    unittest.main()
