"""Charts made from charts against the tool's own output (ASTREKON_CLI): synastry, composite,
progressions and directions (at a moment of life and their events over a span), Gauquelin's
sectors and the returns of the Moon's points; and their results as values."""

import copy
import json
import os
import pickle
import subprocess
import unittest
from pathlib import Path

import astrekon

SUN_TO_PLUTO = ["sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus",
                "neptune", "pluto"]
A = ("1990-05-17T14:30", (52.52, 13.405), "52.52N,13.405E")
B = ("1992-11-03T08:10", (48.85, 2.35), "48.85N,2.35E")


def chart_of(person):
    return astrekon.chart(person[0] + "Z", person[1], bodies=SUN_TO_PLUTO)


class AgainstTheTool(unittest.TestCase):
    """The package's answers are the tool's, to the digits the tool prints."""

    @classmethod
    def setUpClass(cls):
        cls.tool = os.environ.get("ASTREKON_CLI")
        if not cls.tool or not Path(cls.tool).is_file():
            raise unittest.SkipTest("set ASTREKON_CLI to the built astrekon tool")
        cls.a, cls.b = chart_of(A), chart_of(B)

    def run_tool(self, *arguments, json_out=True):
        out = subprocess.run([self.tool, *arguments] + (["--format", "json"] if json_out else []),
                             check=True, capture_output=True, text=True).stdout
        return json.loads(out) if json_out else out

    def both(self):
        return ["--natal", A[0], "--at", A[2], "--natal", B[0], "--at", B[2]]

    def test_synastry(self):
        mine = astrekon.synastry(self.a, self.b)
        theirs = self.run_tool("synastry", *self.both())["aspects"]
        self.assertGreater(len(theirs), 20)
        self.assertEqual([(x.first.name, x.aspect.name.lower(), x.second.name)
                          for x in mine.aspects],
                         [(t["first"], t["aspect"], t["second"]) for t in theirs])
        for x, t in zip(mine.aspects, theirs):
            self.assertAlmostEqual(x.separation, t["separation"], delta=1e-4)
            self.assertAlmostEqual(x.orb, t["orb"], delta=1e-4)
        # Each person's bodies in the other's houses: the table's two lines.
        table = self.run_tool("synastry", *self.both(), json_out=False)
        for label, found in (("A's bodies in B's houses: ", mine.a_in_b),
                             ("B's bodies in A's houses: ", mine.b_in_a)):
            line = next(x for x in table.splitlines() if x.startswith(label))
            self.assertEqual(", ".join(f"{p.point.name} {p.house}" for p in found),
                             line[len(label):])

    def test_composite(self):
        mine = astrekon.composite(self.a, self.b, houses="koch")
        theirs = self.run_tool("composite", *self.both(), "--houses", "koch")
        self.assertEqual([p.point.name.lower() for p in mine.points],
                         [t["point"] for t in theirs["points"]])
        for p, t in zip(mine.points, theirs["points"]):
            for field in ("a_longitude", "b_longitude", "longitude"):
                self.assertAlmostEqual(getattr(p, field), t[field], delta=1e-6)
        for x, t in zip(mine.cusps, theirs["cusps"]):
            self.assertAlmostEqual(x, t, delta=1e-6)
        # Without both places: the bodies alone.
        alone = astrekon.composite(self.a, astrekon.chart(B[0] + "Z", bodies=SUN_TO_PLUTO))
        self.assertIsNone(alone.cusps)
        self.assertEqual(len(alone.points), 10)

    def test_progressed_and_directed_at_a_moment(self):
        for function, command in ((astrekon.progressed, "progressed"),
                                  (astrekon.directed, "directed")):
            for naibod in (False, True):
                mine = function(self.a, "2024-03-20", naibod=naibod)
                theirs = self.run_tool(command, "--natal", A[0], "--at", A[2], "--on",
                                       "2024-03-20", *(["--naibod"] if naibod else []))
                self.assertEqual([p.point.name.lower() for p in mine.points],
                                 [t["point"] for t in theirs], (command, naibod))
                for p, t in zip(mine.points, theirs):
                    self.assertAlmostEqual(p.natal_longitude, t["natal_longitude"], delta=1e-6)
                    self.assertAlmostEqual(p.longitude, t["longitude"], delta=1e-6,
                                           msg=(command, naibod, p.point))

    def test_time_key_events(self):
        for function, command in ((astrekon.find_progressed_aspects, "progressed"),
                                  (astrekon.find_directed_aspects, "directed")):
            mine = function(self.a, "2024-01-01", "2030-01-01")
            theirs = self.run_tool(command, "--natal", A[0], "--at", A[2], "--from",
                                   "2024-01-01", "--to", "2030-01-01")
            self.assertGreater(len(theirs), 10, command)
            self.assertEqual([(e.point.name, e.aspect.name.lower(), e.other.name) for e in mine],
                             [(t["body"], t["aspect"], t["other"]) for t in theirs], command)
            for e, t in zip(mine, theirs):
                self.assertAlmostEqual(e.jd_tt, t["jd_tt"], delta=1e-6)
            self.assertIn(astrekon.ChartPoint.Ascendant, {e.point for e in mine}, command)

    def test_sectors(self):
        mine = astrekon.sectors(self.a)
        theirs = self.run_tool("sectors", A[0], "--at", A[2])
        self.assertEqual(len(mine.beginnings), 36)
        for x, t in zip(mine.beginnings, theirs["sectors"]):
            self.assertAlmostEqual(x, t, delta=1e-5)
        self.assertEqual([(p.name.lower(), s) for p, _, s in mine.points],
                         [(t["point"], t["sector"]) for t in theirs["points"]])
        self.assertEqual(mine.sector_of(mine.beginnings[0]), 1)

    def test_returns_of_the_moons_points(self):
        written = astrekon.chart(A[0] + "Z", A[1], bodies=SUN_TO_PLUTO, as_written=True)
        for point, natal, flags in (("mean_node", self.a, []), ("true_lilith", self.a, []),
                                    ("true_node", written, ["--as-written"])):
            mine = natal.returns(point, "2000-01-01", "2012-01-01")
            theirs = self.run_tool("return", "--natal", A[0], "--body", point, "--from",
                                   "2000-01-01", "--to", "2012-01-01", *flags)
            self.assertGreater(len(theirs), 0, point)
            self.assertEqual(len(mine), len(theirs), point)
            for e, t in zip(mine, theirs):
                self.assertAlmostEqual(e.jd_tt, t["jd_tt"], delta=2e-5)
                self.assertEqual(e.point, astrekon.ChartPoint(e.other))
        with self.assertRaisesRegex(ValueError, "comes back every day"):
            self.a.returns("fortune", "2000-01-01", "2001-01-01")


class Values(unittest.TestCase):
    """The results compare by value, pickle, copy and have to_dict(); bad input is refused."""

    @classmethod
    def setUpClass(cls):
        cls.a, cls.b = chart_of(A), chart_of(B)

    def test_values(self):
        results = [astrekon.synastry(self.a, self.b), astrekon.composite(self.a, self.b),
                   astrekon.progressed(self.a, "2024-03-20"),
                   astrekon.directed(self.a, "2024-03-20"), astrekon.sectors(self.a)]
        for r in results:
            name = type(r).__name__
            self.assertEqual(pickle.loads(pickle.dumps(r)), r, name)
            self.assertEqual(hash(copy.deepcopy(r)), hash(r), name)
            json.dumps(r.to_dict())  # plain values only
            with self.assertRaises(AttributeError, msg=name):
                r.points = ()
        self.assertNotEqual(results[2], astrekon.progressed(self.a, "2025-03-20"))

    def test_refusals(self):
        with self.assertRaisesRegex(TypeError, "astrekon.Chart"):
            astrekon.synastry(self.a, "1992-11-03")
        sidereal = astrekon.chart(A[0] + "Z", A[1], zodiac="lahiri")
        with self.assertRaisesRegex(ValueError, "two zodiacs"):
            astrekon.synastry(self.a, sidereal)
        with self.assertRaisesRegex(ValueError, "tropical"):
            astrekon.progressed(sidereal, "2024-03-20")
        with self.assertRaisesRegex(ValueError, "no sectors"):
            astrekon.sectors(astrekon.chart(A[0] + "Z"))
        with self.assertRaisesRegex(ValueError, "polar circles"):
            astrekon.sectors(astrekon.chart(A[0] + "Z", (75.0, 10.0), fallback="porphyry"))
        with self.assertRaises(TypeError):
            astrekon.progressed(self.a, "2024-03-20", naibod=1)


if __name__ == "__main__":
    unittest.main()
