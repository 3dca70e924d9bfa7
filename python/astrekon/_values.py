"""Results as values: to_dict() on every result type, and pandas DataFrames of sequences of
results and of the arrays of many moments, with a UTC datetime column."""

import enum as _enum
import math as _math
import struct as _struct

import numpy as _np

from . import _astrekon
from ._moments import utc_datetime as _utc_datetime


def _frame_of_arrays(arrays):
    """The DataFrame of a PositionArrays (see PositionArrays.to_dataframe)."""
    import pandas
    columns = {}
    moments = arrays._moments
    if moments is not None:
        for name in moments.dtype.names:
            columns[name] = moments[name]
    for body in arrays:
        records = arrays[body]
        for name in records.dtype.names:
            columns[f"{body.lower()}_{name}"] = records[name]
    if arrays.moon is not None:
        for name in arrays.moon.dtype.names:
            columns[f"moon_own_{name}"] = arrays.moon[name]
    frame = pandas.DataFrame(columns)
    if moments is not None and "jd_ut" in moments.dtype.names:
        frame.insert(0, "time", _utc_times(moments["jd_ut"]))
    return frame


def _utc_times(jd_ut):
    """A pandas column of UTC datetimes (NaT outside pandas's years) of Julian days in UT."""
    import pandas
    days = _np.asarray(jd_ut, dtype=_np.float64)
    return pandas.to_datetime(days - 2440587.5, unit="D", origin="unix", utc=True,
                              errors="coerce")


def to_dataframe(results):
    """A pandas DataFrame of a sequence of results (events, aspect events, positions' bodies,
    chart bodies, ...), one row each from its to_dict(), with a "time" column of UTC datetimes
    where the results carry a jd_ut.  ImportError when pandas is not installed (Debian's
    python3-pandas); TypeError for an item without to_dict()."""
    import pandas
    rows = []
    for k, item in enumerate(results):
        if not hasattr(item, "to_dict"):
            raise TypeError(f"results[{k}] is a {type(item).__name__}, which has no to_dict()")
        rows.append(item.to_dict())
    frame = pandas.DataFrame(rows)
    if "jd_ut" in frame.columns:
        frame.insert(0, "time", _utc_times(frame["jd_ut"].astype(float).fillna(_math.nan)))
    return frame


def _plain(value):
    """A field's value as to_dict gives it: an enum member's name, a nested value's dict, a
    tuple's list; numbers and flags as they are."""
    if isinstance(value, _enum.Enum):
        return value.name
    if hasattr(value, "to_dict"):
        return value.to_dict()
    if isinstance(value, (tuple, list)):
        return [_plain(v) for v in value]
    return value


def _bits(value):
    """A field's value as compared and hashed: a float by its bits (NaN equal to itself, -0.0
    apart from 0.0), a nested value by its own key."""
    if isinstance(value, float):
        return _struct.pack("<d", value)
    if isinstance(value, (tuple, list)):
        return tuple(_bits(v) for v in value)
    if hasattr(value, "_value_key"):
        return value._value_key()
    return value


def _make_value(cls, fields, doc=None):
    """Gives an extension type the behaviour of a value: to_dict() of its fields, comparison
    and hashing by their bits, and a copy that is the value itself (it is immutable)."""
    def _value_key(self):
        return (type(self).__name__,) + tuple(_bits(getattr(self, f)) for f in fields)

    def to_dict(self):
        return {f: _plain(getattr(self, f)) for f in fields}

    def __eq__(self, other):
        if type(other) is not type(self):
            return NotImplemented
        return _value_key(self) == _value_key(other)

    def __hash__(self):
        return hash(_value_key(self))

    to_dict.__doc__ = (f"The {cls.__name__}'s fields as a dict ({', '.join(fields)}): enum "
                       f"members as their names, nested values as dicts.")
    cls._value_key = _value_key
    cls.to_dict = to_dict
    if "__eq__" not in cls.__dict__ or fields:
        cls.__eq__ = __eq__
    cls.__hash__ = __hash__
    cls.__copy__ = lambda self: self
    cls.__deepcopy__ = lambda self, memo: self
    if doc is not None:
        cls.__doc__ = doc


def _event_time(self):
    """The moment as a timezone-aware datetime in UTC (from jd_ut; proleptic Gregorian, to
    the microsecond); ValueError outside datetime's years 1..9999."""
    return _utc_datetime(self.jd_ut)


def _event_time_at(self, zone):
    """The moment as an aware datetime in a zone: a tzinfo, or a zone name of the system's
    zone database ("Europe/Berlin"); KeyError (zoneinfo's) for an unknown name."""
    if isinstance(zone, str):
        import zoneinfo
        zone = zoneinfo.ZoneInfo(zone)
    return _utc_datetime(self.jd_ut).astimezone(zone)


def _event_extrapolated(self):
    """True for a moment outside the years the package stands behind."""
    return _astrekon.extrapolated(self.jd_ut)


def _install_values():
    """The value behaviour of every result type the extension makes."""
    x = _astrekon
    _make_value(x.Event, ("jd_tt", "jd_ut", "body", "kind", "longitude", "sign", "retrograde",
                          "in_fitted_range"),
                "An event: jd_tt and jd_ut (Julian days; jd_ut from the model's ΔT, as the tool "
                "shows it), body, kind (an EventKind), longitude (degrees 0..360), sign, "
                "retrograde and in_fitted_range; time is the moment as a UTC datetime.")
    _make_value(x.AspectEvent, ("jd_tt", "jd_ut", "body", "other", "natal", "aspect",
                                "longitude", "other_longitude", "retrograde", "other_retrograde",
                                "in_fitted_range"),
                "An exact aspect: the moving body, the other body or natal point (other; natal "
                "True for a natal point), the aspect, jd_tt and jd_ut (Julian days), both "
                "longitudes (degrees), whether each moves retrograde, in_fitted_range; time is "
                "the moment as a UTC datetime.")
    _make_value(x.ChartAspect, ("first", "second", "aspect", "separation", "orb", "applying"),
                "An aspect between two points of one moment: first, second (ChartPoints), "
                "aspect, separation and orb (degrees; the orb is the distance from exact) and "
                "applying (the orb is shrinking).")
    _make_value(x.Angles, ("ascendant", "midheaven", "descendant", "imum_coeli", "vertex",
                           "antivertex", "east_point", "ascendant_reversed"),
                "The angles of a chart, degrees 0..360 with the chart's offset.")
    _make_value(x.HousePosition, ("house", "degrees", "fraction"),
                "The house (1..12) a longitude falls in, degrees past its cusp and that as a "
                "fraction of the house's size.")
    _make_value(x.SiderealTime, ("mean", "apparent", "equation_of_the_equinoxes"),
                "Greenwich mean and apparent sidereal time and their difference, hours.")
    _make_value(x.Nutation, ("longitude", "obliquity"),
                "The nutation in longitude and in obliquity, degrees.")
    _make_value(x.Moon, ("longitude", "latitude", "distance", "node", "true_node"),
                "The Moon's own quantities: longitude (degrees, double precision), latitude "
                "(degrees), distance (kilometres) and node (degrees; true_node says which).")
    _make_value(x.BodyPosition, ("body", "longitude", "motion", "retrograde", "declination",
                                 "latitude", "distance", "right_ascension", "sign",
                                 "degree_in_sign", "in_fitted_range", "extrapolated"))
    _make_value(x.HouseChart, ("status", "system", "fallback_used", "latitude", "longitude",
                               "jd_ut", "jd_tt", "greenwich", "local_sidereal_time", "armc",
                               "obliquity", "offset", "angles", "cusps"),
                "The houses of a moment at a place: status (a ChartStatus), system, "
                "fallback_used, the place's latitude and longitude (degrees), jd_ut and jd_tt, "
                "sidereal times (hours), armc and obliquity (degrees), offset, angles (None at "
                "a pole) and cusps (twelve longitudes, None unless status is Ok).")
    for cls in (x.Event, x.AspectEvent):
        cls.time = property(_event_time)
        cls.time_at = _event_time_at
        cls.extrapolated = property(_event_extrapolated)

    def positions_dict(self):
        """The moment (jd_tt, jd_ut, delta_t, obliquity in radians, extrapolated) and every
        body's to_dict() by name, the Moon's own under "moon"."""
        out = {"jd_tt": self.jd_tt, "jd_ut": self.jd_ut, "delta_t": self.delta_t,
               "obliquity": self.obliquity, "extrapolated": self.extrapolated,
               "bodies": {body.name: body.to_dict() for body in self}}
        if self.moon is not None:
            out["moon"] = self.moon.to_dict()
        return out

    x.Positions.to_dict = positions_dict
    x.Positions.__copy__ = lambda self: self
    x.Positions.__deepcopy__ = lambda self, memo: self
    x.Positions.__doc__ = ("The positions of the bodies at one moment: a mapping-like of "
                           "BodyPosition by Body or name (iterating gives the bodies), with "
                           "the moment's jd_tt, jd_ut and delta_t, obliquity (radians), "
                           "nutation, the Moon's own quantities (moon) and extrapolated.")
