"""Results as values: to_dict() on every result type, and pandas DataFrames of sequences of
results and of the arrays of many moments, with a UTC datetime column."""

import enum as _enum
import math as _math
import struct as _struct

import numpy as _np

from . import _astrekon
from ._enums import Sign as _Sign
from ._moments import utc_datetime as _utc_datetime


def _frame_of_arrays(arrays):
    """The DataFrame of a PositionArrays (see PositionArrays.to_dataframe): the signs by their
    names (None where there is none)."""
    import pandas
    columns = {}
    moments = arrays._moments
    if moments is not None:
        for name in moments.dtype.names:
            columns[name] = moments[name]
    signs = _np.array([sign.name for sign in _Sign] + [None], dtype=object)  # -1: no sign
    for body in arrays:
        records = arrays[body]
        for name in records.dtype.names:
            values = records[name]
            columns[f"{body.lower()}_{name}"] = signs[values] if name == "sign" else values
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
    """The value behaviour and the docstrings of every result type the extension makes."""
    _document_fields()
    x = _astrekon
    _make_value(x.Event, ("jd_tt", "jd_ut", "body", "kind", "longitude", "sign", "retrograde",
                          "in_fitted_range"),
                "An event: jd_tt and jd_ut (Julian days; jd_ut from the model's ΔT, as the tool "
                "shows it), body, kind (an EventKind), longitude (degrees 0..360), sign, "
                "retrograde and in_fitted_range; time is the moment as a UTC datetime.")
    _make_value(x.AspectEvent, ("jd_tt", "jd_ut", "body", "point", "other", "natal", "aspect",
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
                                 "degree_in_sign", "in_fitted_range", "extrapolated",
                                 "longitude_speed", "latitude_speed", "distance_speed",
                                 "declination_speed", "right_ascension_speed"))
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


# What each field of the result types holds, with its units: the docstrings of their properties.
_FIELD_DOCS = {
    "Angles": {
        "ascendant": "The Ascendant, degrees 0..360 (with the chart's offset).",
        "midheaven": "The Midheaven (MC), degrees 0..360.",
        "descendant": "The Descendant, the Ascendant plus 180, degrees 0..360.",
        "imum_coeli": "The Imum Coeli (IC), the Midheaven plus 180, degrees 0..360.",
        "vertex": "The Vertex, degrees 0..360.",
        "antivertex": "The Antivertex, the Vertex plus 180, degrees 0..360.",
        "east_point": "The East Point (equatorial Ascendant), degrees 0..360.",
        "ascendant_reversed": "True where the Ascendant was taken from the other side of the "
                              "horizon (beyond the polar circles).",
    },
    "Event": {
        "jd_tt": "The moment, Julian day (TT).",
        "jd_ut": "The moment, Julian day (UT), from the model's ΔT, as the tool shows it.",
        "body": "The body, an astrekon.Body.",
        "kind": "What happens, an astrekon.EventKind.",
        "longitude": "The body's longitude at the moment (the Moon's for its nodes and "
                     "phases), degrees 0..360.",
        "sign": "For an ingress the sign entered, else the sign of the longitude; an "
                "astrekon.Sign.",
        "retrograde": "True for an ingress made while moving retrograde.",
        "in_fitted_range": "False only for a minor body outside the span of its fits.",
    },
    "AspectEvent": {
        "jd_tt": "The moment the aspect is exact, Julian day (TT), within a second.",
        "jd_ut": "The moment, Julian day (UT), from the model's ΔT.",
        "body": "The moving body, an astrekon.Body (for a moving point that is no body: the Moon "
                "for the Moon's points' returns, the Sun for the time-keys' angles).",
        "point": "The moving point, an astrekon.ChartPoint: the body's, or the returning point "
                 "of the Moon, or a progressed or directed angle.",
        "other": "The other body or the natal point, an astrekon.ChartPoint.",
        "natal": "True when other is a point of a natal chart.",
        "aspect": "The aspect, an astrekon.Aspect.",
        "longitude": "The moving body's longitude at the moment, degrees 0..360.",
        "other_longitude": "The other's longitude (the natal point's), degrees 0..360.",
        "retrograde": "True while the moving body moves retrograde.",
        "other_retrograde": "True while the other body moves retrograde (False for a natal "
                            "point).",
        "in_fitted_range": "False when a minor body is outside the span of its fits.",
    },
    "ChartAspect": {
        "first": "The first point, an astrekon.ChartPoint.",
        "second": "The second point, an astrekon.ChartPoint.",
        "aspect": "The aspect, an astrekon.Aspect.",
        "separation": "The angle between the two points, degrees 0..180.",
        "orb": "How far the separation is from the aspect's angle, degrees.",
        "applying": "True while the orb is shrinking.",
    },
    "HouseChart": {
        "status": "What could be computed, an astrekon.ChartStatus (Ok: angles and cusps).",
        "system": "The house system of the cusps (the fallback's when it was used).",
        "fallback_used": "True when the system had no answer and the fallback gave the cusps.",
        "latitude": "The place's geodetic latitude, degrees north.",
        "longitude": "The place's longitude, degrees east.",
        "jd_ut": "The moment, Julian day (UT).",
        "jd_tt": "The moment, Julian day (TT).",
        "greenwich": "Greenwich sidereal time, a SiderealTime (hours).",
        "local_sidereal_time": "Local apparent sidereal time, hours 0..24.",
        "armc": "Right ascension of the meridian, degrees 0..360.",
        "obliquity": "True obliquity of date, degrees.",
        "offset": "The offset added to the angles and cusps, degrees.",
        "angles": "The angles, an Angles; None at a pole or for invalid arguments.",
        "cusps": "The twelve cusps, degrees 0..360, house 1 first; None unless status is Ok.",
    },
    "HousePosition": {
        "house": "The house, 1..12.",
        "degrees": "Degrees of longitude past the house's cusp.",
        "fraction": "Those degrees as a fraction of the house's size, 0 <= x < 1.",
    },
    "Moon": {
        "longitude": "Apparent geocentric longitude plus the offset, degrees 0..360, double "
                     "precision.",
        "latitude": "Geocentric ecliptic latitude, degrees.",
        "distance": "Distance from the Earth's centre, kilometres.",
        "node": "Longitude of the ascending node plus the offset, degrees 0..360.",
        "true_node": "True for the true node, False for the mean node.",
    },
    "Nutation": {
        "longitude": "The nutation in longitude, degrees.",
        "obliquity": "The nutation in obliquity, degrees.",
    },
    "Positions": {
        "bodies": "The bodies computed, a tuple of astrekon.Body in body order.",
        "delta_t": "TT - UT, seconds; None for a moment given in TT.",
        "jd_tt": "The moment, Julian day (TT).",
        "jd_ut": "The moment, Julian day (UT); None for a moment given in TT.",
        "moon": "The Moon's own quantities, a Moon; None when the Moon was not computed.",
        "nutation": "The nutation of the moment, a Nutation (degrees).",
        "obliquity": "The obliquity the declinations were formed with, radians.",
        "radius": "The Sun's distance from the Earth, AU.",
        "sun_geometric_longitude": "The Sun's geometric longitude, radians 0..2 pi.",
    },
    "SiderealTime": {
        "mean": "Greenwich mean sidereal time, hours 0..24.",
        "apparent": "Greenwich apparent sidereal time, hours 0..24.",
        "equation_of_the_equinoxes": "Apparent less mean sidereal time, hours.",
    },
}


def _document_fields():
    """Gives each property of the result types its docstring from _FIELD_DOCS."""
    for name, fields in _FIELD_DOCS.items():
        cls = getattr(_astrekon, name)
        for field, doc in fields.items():
            old = cls.__dict__[field]
            setattr(cls, field, property(old.fget, doc=doc))
