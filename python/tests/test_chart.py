"""Tests of the chart object: its bodies, houses and aspects as the separate calls give them,
its wheel drawn as the tool draws it, and the transits to it and returns of its bodies.

Run as test_astrekon.py is (CTest's python_module runs every test_*.py)."""

import os
import re
import subprocess
import tempfile
import unittest
from pathlib import Path

import astrekon

WHEN, BERLIN = "2024-03-20T12:00", (52.52, 13.405)


class ChartTest(unittest.TestCase):
    """The chart holds what the separate calls give."""

    @classmethod
    def setUpClass(cls):
        cls.chart = astrekon.chart(WHEN, BERLIN)

    def test_bodies_houses_and_aspects(self):
        p = astrekon.positions(WHEN)
        houses = astrekon.houses(WHEN, latitude=BERLIN[0], longitude=BERLIN[1])
        self.assertEqual([b.body for b in self.chart.bodies], list(p.bodies))
        for body in self.chart:
            with self.subTest(body.name):
                self.assertEqual(body.longitude, p[body.body].longitude)
                self.assertEqual(body.sign, p[body.body].sign)
                self.assertEqual(body.degree_in_sign, p[body.body].degree_in_sign)
                self.assertEqual(body.house, houses.house_of(body.longitude).house)
                # All the bodies' speeds at once, as the tool's speed column takes them: from
                # one body's alone they differ by the rounding of the longitudes only.
                self.assertAlmostEqual(body.speed, astrekon.longitude_speed(body.body, WHEN),
                                       delta=1e-7)
                self.assertEqual(body.retrograde, p[body.body].retrograde)
        self.assertEqual(self.chart.angles, houses.angles)
        self.assertEqual(self.chart.cusps, houses.cusps)
        self.assertEqual(self.chart.armc, houses.armc)  # the older chart's fields
        # The aspects among the bodies are chart_aspects'; the angles' come beside them.
        among_bodies = [a for a in self.chart.aspects
                        if a.second.name not in ("Ascendant", "Midheaven")]
        self.assertEqual(among_bodies, astrekon.chart_aspects(WHEN))
        self.assertTrue(any(a.second.name == "Ascendant" for a in self.chart.aspects))

    def test_without_a_place_and_in_a_sidereal_zodiac(self):
        bare = astrekon.chart(WHEN)
        self.assertIsNone(bare.houses)
        self.assertIsNone(bare.angles)
        self.assertEqual({b.house for b in bare}, {None})
        with self.assertRaises(ValueError):
            bare.house_of(10.0)
        sidereal = astrekon.chart(WHEN, BERLIN, zodiac="lahiri")
        p = astrekon.positions(WHEN, sidereal="lahiri")
        self.assertEqual([b.longitude for b in sidereal], [b.longitude for b in p])
        self.assertEqual(sidereal.zodiac, "Lahiri")
        with self.assertRaises(KeyError):
            astrekon.chart(WHEN, zodiac="vedic")
        with self.assertRaises(ValueError):
            astrekon.chart(WHEN, (91.0, 0.0))

    def test_transits_and_returns(self):
        transits = self.chart.transits("2024-03-21", "2024-05-01", bodies=["Mars"])
        natal = {b.body: b.longitude for b in self.chart}
        natal.update(Ascendant=self.chart.angles.ascendant,
                     Midheaven=self.chart.angles.midheaven)
        self.assertEqual(transits, astrekon.find_transits("2024-03-21", "2024-05-01", natal,
                                                          bodies=["Mars"]))
        self.assertTrue(transits)
        # The place's zone, from the atlas: Berlin is UTC+2 in summer (CEST).
        berlin = astrekon.chart(WHEN, "Berlin")
        self.assertEqual(berlin.place.zone, "Europe/Berlin")
        summer = berlin.transits("2024-07-01", "2024-07-15", bodies=["Sun"])[0]
        self.assertEqual(berlin.local(summer), summer.time)
        self.assertEqual(berlin.local(summer).utcoffset().total_seconds(), 7200.0)
        self.assertEqual(self.chart.local(summer).utcoffset().total_seconds(), 0.0)
        returns = self.chart.returns("Sun", "2025-01-01", "2025-12-31")
        self.assertEqual(len(returns), 1)
        self.assertAlmostEqual(returns[0].longitude, self.chart["Sun"].longitude, delta=1e-4)
        self.assertEqual(returns[0].time.year, 2025)


class WheelTest(unittest.TestCase):
    """chart.svg() is the tool's chart command's document."""

    @classmethod
    def setUpClass(cls):
        cls.tool = os.environ.get("ASTREKON_CLI")
        if not cls.tool or not Path(cls.tool).is_file():
            raise unittest.SkipTest("set ASTREKON_CLI to the built astrekon tool")

    def tool_svg(self, *arguments):
        return subprocess.run([self.tool, "chart", *arguments, "-o", "-"], check=True,
                              capture_output=True, text=True).stdout

    @staticmethod
    def drawing(svg):
        # The drawing without its title block (the package words its titles as the tool does,
        # but they are text, not the drawing), and without the Moon's data-longitude: the tool
        # draws the Moon at its single longitude, the package at its double one, which differ
        # in the label's last digits only.
        svg = re.sub(r"<title>.*?</title>|<g id=\"title\">.*?</g>", "", svg, flags=re.S)
        return re.sub(r'(data-body="Moon" data-ring="\w+" data-longitude=")[0-9.]+', r"\1",
                      svg)

    def test_same_document_as_the_tool(self):
        cases = [
            ((WHEN, "--at", "52.52,13.405"), dict(when=WHEN, place=BERLIN), {}),
            (("1987-06-14T12:30", "--at", "52.52,13.405", "--sidereal", "lahiri", "--houses",
              "koch", "--transits", "2024-03-20"),
             dict(when="1987-06-14T12:30", place=BERLIN, zodiac="lahiri", houses="koch"),
             dict(transits="2024-03-20")),
            (("1987-06-14T12:30",), dict(when="1987-06-14T12:30"), {}),
        ]
        for arguments, made, drawn in cases:
            with self.subTest(arguments):
                mine = astrekon.chart(**made).svg(**drawn)
                self.assertEqual(self.drawing(mine), self.drawing(self.tool_svg(*arguments)))
                self.assertIn(f"Chart of {arguments[0].replace('T', ' ')} UT", mine)

    def test_save_writes_the_document(self):
        chart = astrekon.chart(WHEN, BERLIN)
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "chart.svg"
            chart.save(path)
            self.assertEqual(path.read_text(encoding="utf-8"), chart.svg())
            self.assertEqual(os.listdir(folder), ["chart.svg"])
            with self.assertRaises(OSError):
                chart.save(Path(folder) / "missing" / "chart.svg")
            self.assertEqual(os.listdir(folder), ["chart.svg"])


if __name__ == "__main__":
    unittest.main()
