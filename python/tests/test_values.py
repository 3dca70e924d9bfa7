"""Tests of the results as values: immutable, picklable, copyable, compared and hashed by value,
with a to_dict(); sequences of them as pandas DataFrames with a UTC datetime column; Time.

Run as test_astrekon.py is (CTest's python_module runs every test_*.py)."""

import copy
import datetime
import json
import math
import pickle
import unittest

import astrekon

UTC = datetime.timezone.utc


def results():
    """One of every result type, made twice by the same calls."""
    when = "2024-03-20T12:00"
    p = astrekon.positions(when)
    houses = astrekon.houses(when, latitude=52.52, longitude=13.405)
    events = astrekon.find_events("2024-01-01", "2024-01-15", bodies=["Moon"])
    transits = astrekon.find_transits("2024-01-01", "2024-02-01", p, bodies=["Mars"])
    chart = astrekon.chart(when, (52.52, 13.405))
    return {
        "Positions": p, "BodyPosition": p["Mars"], "Moon": p.moon, "Nutation": p.nutation,
        "HouseChart": houses, "Angles": houses.angles, "HousePosition": houses.house_of(10.0),
        "SiderealTime": astrekon.sidereal_time(when), "Event": events[0],
        "AspectEvent": transits[0], "ChartAspect": astrekon.chart_aspects(when)[0],
        "Chart": chart, "ChartBody": chart["Sun"], "Time": astrekon.Time(when),
        "Place": chart.place, "PointMotion": astrekon.body_motions(when)[0],
        "DateTime": astrekon.date_time(2451545.0),
    }


class ValuesTest(unittest.TestCase):
    """Every result type behaves as a value."""

    @classmethod
    def setUpClass(cls):
        cls.first, cls.second = results(), results()

    def test_equal_hashable_picklable_copyable(self):
        for name, value in self.first.items():
            with self.subTest(name):
                again = self.second[name]
                self.assertIsNot(value, again)
                self.assertEqual(value, again)
                self.assertEqual(hash(value), hash(again))
                self.assertEqual(pickle.loads(pickle.dumps(value)), value)
                self.assertEqual(copy.copy(value), value)
                self.assertEqual(copy.deepcopy(value), value)
                self.assertNotIn(" object at 0x", repr(value))

    def test_arrays_of_many_moments(self):
        days = [2451545.0, 2451546.5]
        arrays, again = astrekon.positions(tt=days), astrekon.positions(tt=days)
        self.assertEqual(arrays, again)
        self.assertEqual(pickle.loads(pickle.dumps(arrays)), arrays)
        self.assertEqual(copy.deepcopy(arrays), arrays)
        self.assertNotEqual(arrays, astrekon.positions(tt=days, bodies="Sun"))
        for value in (arrays, pickle.loads(pickle.dumps(arrays))):
            with self.assertRaises(ValueError):
                value["Mars"].longitude[0] = 0.0  # read-only
        plain = arrays.to_dict()
        self.assertEqual(list(plain["Mars"]["longitude"]), list(arrays["Mars"].longitude))
        self.assertEqual(list(plain["jd_tt"]), days)

    def test_different_values_differ(self):
        p, q = astrekon.positions(tt=2451545.0), astrekon.positions(tt=2451546.0)
        self.assertNotEqual(p, q)
        self.assertNotEqual(p["Sun"], q["Sun"])
        e = astrekon.find_events("2024-01-01", "2024-01-15", bodies=["Moon"])
        self.assertNotEqual(e[0], e[1])
        self.assertEqual(len({*e, *e}), len(e))

    def test_immutable(self):
        for name, value in self.first.items():
            with self.subTest(name):
                field = "longitude" if hasattr(value, "longitude") else "jd_tt"
                with self.assertRaises((AttributeError, TypeError)):
                    setattr(value, field if hasattr(value, field) else "x", 1.0)

    def test_to_dict_is_plain_and_json(self):
        for name, value in self.first.items():
            if not hasattr(value, "to_dict"):
                continue
            with self.subTest(name):
                plain = value.to_dict()
                self.assertIsInstance(plain, dict)
                json.dumps(plain)  # enum members as names, nested values as dicts
        event = self.first["Event"].to_dict()
        self.assertEqual(event["body"], "Moon")
        self.assertIn(event["kind"], [k.name for k in astrekon.EventKind])
        self.assertEqual(self.first["Chart"].to_dict()["bodies"]["Sun"]["sign"], "Aries")


class DatetimesTest(unittest.TestCase):
    """Events as aware datetimes, in UTC or a zone; Time from every kind of moment."""

    def test_event_times(self):
        e = astrekon.find_events("2024-01-01", "2024-01-15", bodies=["Moon"])[0]
        self.assertEqual(e.time.tzinfo, UTC)
        # The datetime is the Julian day in UT: 2000-01-01 12h UTC is JD 2451545.0.
        self.assertAlmostEqual((e.time - datetime.datetime(2000, 1, 1, 12, tzinfo=UTC))
                               / datetime.timedelta(days=1), e.jd_ut - 2451545.0, delta=1e-10)
        berlin = e.time_at("Europe/Berlin")
        self.assertEqual(berlin, e.time)
        self.assertEqual(berlin.utcoffset(), datetime.timedelta(hours=1))  # CET in January

    def test_time_from_every_form(self):
        t = astrekon.Time(datetime.datetime(2000, 1, 1, 12, tzinfo=UTC))
        self.assertEqual(t, astrekon.Time("2000-01-01T12:00Z"))
        self.assertEqual(t, astrekon.Time.ut(2451545.0))
        self.assertEqual(t.jd_tt, 2451545.0 + astrekon.delta_t_at(2451545.0) / 86400.0)
        tt = astrekon.Time.tt(2451545.0)
        self.assertEqual(tt.jd_tt, 2451545.0)
        self.assertEqual(astrekon.positions(tt), astrekon.positions(tt=2451545.0))
        self.assertEqual(astrekon.positions(t), astrekon.positions(ut=2451545.0))
        self.assertEqual(t.datetime, datetime.datetime(2000, 1, 1, 12, tzinfo=UTC))
        with self.assertRaises(TypeError):
            astrekon.Time(2451545.0)  # a Julian day names its scale
        with self.assertRaises(ValueError):
            astrekon.Time.ut(math.nan)
        with self.assertRaises(TypeError):
            astrekon.positions(t, scale="tt")

    def test_dataframes(self):
        try:
            import pandas
        except ImportError:
            self.skipTest("pandas is not installed (python3-pandas)")
        events = astrekon.find_events("2024-01-01", "2024-02-01", bodies=["Sun", "Moon"])
        frame = astrekon.to_dataframe(events)
        self.assertEqual(len(frame), len(events))
        self.assertEqual(str(frame["time"].dt.tz), "UTC")
        self.assertEqual(set(frame["body"]), {"Sun", "Moon"})
        first = pandas.Timestamp(events[0].time)
        self.assertLess(abs((frame["time"][0] - first).total_seconds()), 1e-3)
        arrays = astrekon.positions(ut=[2451545.0, 2451546.0], bodies=["Mars"])
        table = arrays.to_dataframe()
        self.assertEqual(list(table["mars_longitude"]), list(arrays["Mars"].longitude))
        self.assertEqual(list(table["mars_sign"]), [astrekon.Sign(s).name
                                                    for s in arrays["Mars"].sign])
        self.assertEqual(table["time"][0], pandas.Timestamp("2000-01-01 12:00", tz="UTC"))
        with self.assertRaises(TypeError):
            astrekon.to_dataframe([1.0])


if __name__ == "__main__":
    unittest.main()


class DocstringsTest(unittest.TestCase):
    """Every public name says what it is: the functions, the classes and their fields."""

    def test_every_public_name_has_a_docstring(self):
        import enum
        import inspect
        bare = []
        for name in astrekon.__all__:
            value = getattr(astrekon, name)
            if name.startswith("__") or not (callable(value) or inspect.isclass(value)):
                continue
            if not inspect.getdoc(value):
                bare.append(name)
            if not inspect.isclass(value) or issubclass(value, enum.Enum):
                continue
            for field in dir(value):
                if field.startswith("_") or (issubclass(value, tuple) and field in dir(tuple)):
                    continue
                slots = getattr(value, "__slots__", None)  # a dict of the slots' docstrings
                doc = (slots[field] if isinstance(slots, dict) and field in slots else
                       getattr(inspect.getattr_static(value, field), "__doc__", None) or "")
                if not doc or doc.startswith(("(self", "Alias for field")) \
                        or doc == property.__doc__:
                    bare.append(f"{name}.{field}")
        self.assertEqual(bare, [])
