"""Positions of the Sun, the Moon, Mercury to Pluto, Chiron, Ceres, Pallas, Juno and Vesta, with
the same answers as the astrekon tool and the C++ API.

    import datetime, astrekon
    p = astrekon.positions(datetime.datetime(2024, 3, 20, 12))   # a naive datetime is UT
    p["mars"].longitude, p[astrekon.Body.Mars].retrograde, p["Moon"].sign
    for body in p: print(body.name, body.longitude)
    astrekon.positions(ut=2451545.0)           # a Julian day names its time scale
    many = astrekon.positions(tt=numpy.arange(2451545.0, 2451910.0))   # arrays per body
    many["Mars"].longitude                     # a NumPy array, one value per moment

Moments.  A datetime (naive: UT; aware: converted to UT from its zone), a date (0h UT), an ISO
8601 text as the tool takes it ("2024-03-20T12:00Z", "1066-10-14 09:00", "-0500-03-01"), or a
Julian day with its time scale: ut=JD, tt=JD, or positions(JD, scale="ut"|"tt"); a NumPy
datetime64 is read as a naive datetime.  scale="tt" reads datetimes and texts as TT too.  Dates before 1582-10-15 are on the Julian calendar, later
ones on the Gregorian, as in the tool (so datetime(1066, 10, 14) is the Julian 14 October
1066).  A moment in UT is turned into TT with ΔT from the library's model (delta_t_at), or with
delta_t= seconds.  Many moments: a NumPy array (or an array-like such as a pandas column) or a
sequence of any of these.

Units, as in the C++ API: longitudes, latitudes, right ascensions, declinations, nodes and
offsets in degrees; speeds in degrees a day; the obliquity of positions (given and returned) and
the Sun's geometric longitude in radians, a chart's obliquity and RAMC in degrees and its
sidereal times in hours; distances in AU (each body's, the radius) but the Moon's own
(Moon.distance) in kilometres; ΔT in seconds; Julian days in days.  The engine holds
every longitude but the Moon's (and every latitude and distance) in single precision: a value
is the double equal to that single, so 280.36810302734375 is the single 280.3681 exactly, and
repr() shows the digits a single carries.  Declinations are hundredths of a degree truncated
toward zero, as the engine stores them.

Every computation works on its own and lets other threads run while it computes, so calls may
come from many threads at once.  Errors: a moment or a number that is not finite, outside the
calendar's years -1000000..1000000 or outside its bounds (offset within ±360°, delta_t within
±1 day) raises ValueError naming the argument; a flag that is not a bool raises TypeError; an
unknown body raises KeyError listing the names.
"""

import collections as _collections
import datetime as _datetime
import enum as _enum
import math as _math
import numbers as _numbers
import os as _os
from collections.abc import Mapping as _Mapping

import numpy as _np

from . import _astrekon

__all__ = [
    "aspect_definition", "aspects_among", "body_motions", "PointMotion", "chart", "chart_aspects", "date_time", "delta_t", "delta_t_at",
    "find_aspect_events", "find_events", "find_returns", "find_transits", "julian_day",
    "longitude_speed",
    "mean_ayanamsa", "mean_obliquity", "moon", "positions", "sidereal_time", "true_ayanamsa",
    "true_obliquity", "Angles", "Aspect", "AspectDefinition", "AspectEvent", "Ayanamsa", "Body",
    "BodyPosition", "Chart", "ChartAspect", "ChartPoint", "ChartStatus", "DateTime", "Event",
    "EventKind", "HousePosition", "HouseSystem", "Moon", "Nutation", "PositionArrays", "Positions",
    "SiderealTime", "Sign", "__version__",
]

__version__ = _astrekon.version()


class _Named(_enum.IntEnum):
    """An IntEnum whose text is its member's name (str(Sign.Leo) is "Leo")."""

    def __str__(self):
        return self.name

    __format__ = _enum.Enum.__format__

Body = _Named("Body", [(name, i) for i, name in enumerate(_astrekon.body_names(), 1)],
                     module=__name__)
Body.__doc__ = "A body, numbered by its body index 1..15 as in the C++ API."

Sign = _Named("Sign", [(name, i) for i, name in enumerate(_astrekon.sign_names())],
                     module=__name__)
Sign.__doc__ = "A sign of the zodiac, 0 Aries .. 11 Pisces: the longitude's 30-degree part."

EventKind = _Named("EventKind", [
    ("".join(word.capitalize() for word in name.split()), k)
    for k, name in enumerate(_astrekon.event_kind_names())], module=__name__)
EventKind.__doc__ = "What happens at an event (EventKind.Ingress, .StationRetrograde, ...)."

_astrekon.set_enums(Body, Sign, EventKind)

_systems, _statuses, _ayanamsas = _astrekon.chart_enums()
HouseSystem = _Named("HouseSystem", _systems, module=__name__)
HouseSystem.__doc__ = "A house system (HouseSystem.Placidus, ...); names as in house_system_named."
ChartStatus = _Named("ChartStatus", _statuses, module=__name__)
ChartStatus.__doc__ = "What a chart could be computed: Ok, NoHouses, Pole, InvalidArguments."
Ayanamsa = _Named("Ayanamsa", _ayanamsas, module=__name__)
Ayanamsa.__doc__ = "The ayanamsa of a sidereal zodiac (Ayanamsa.Lahiri, ...)."
_astrekon.set_chart_enums(HouseSystem, ChartStatus)

Angles = _astrekon.Angles
Chart = _astrekon.Chart
HousePosition = _astrekon.HousePosition
SiderealTime = _astrekon.SiderealTime
BodyPosition = _astrekon.BodyPosition
Moon = _astrekon.Moon
Nutation = _astrekon.Nutation
Positions = _astrekon.Positions
Event = _astrekon.Event

delta_t = _astrekon.delta_t
delta_t_at = _astrekon.delta_t_at
mean_obliquity = _astrekon.mean_obliquity
true_obliquity = _astrekon.true_obliquity

_MAX_OFFSET = 360.0              # degrees, as the tool bounds --offset
_MAX_DELTA_T = 86400.0           # seconds (one day), as the tool bounds --delta-t
_MAX_OBLIQUITY = _math.pi / 2.0  # radians
_PLANETS = range(Body.Mercury, Body.Pluto + 1)  # left out by minor_only
_BOOLS = (bool, _np.bool_)


def _real(name, value, bound):
    """A real number within ±bound, as a float; ValueError or TypeError naming the argument."""
    if isinstance(value, _BOOLS) or not isinstance(value, _numbers.Real):
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
    value = float(value)
    if not _math.isfinite(value):
        raise ValueError(f"{name}={value!r} is not finite")
    if abs(value) > bound:
        raise ValueError(f"{name}={value!r} is outside -{bound:g}..{bound:g}")
    return value


def _flag(name, value):
    if not isinstance(value, _BOOLS):
        raise TypeError(f"{name} must be True or False, not {value!r}")
    return bool(value)


def _body_indexes(bodies):
    """The body indexes of a body list (Body members or names in any case); all when None."""
    if bodies is None:
        return list(range(Body.Sun, Body.Vesta + 1))
    if isinstance(bodies, (str, Body)):
        bodies = [bodies]
    return sorted({_astrekon.body_of(body) for body in bodies})


_NO_OFFSET = 0.0  # the default offset, one object, so that a call with every default is seen
_options_made = {}  # the Options of checked argument values, made once (-0.0 kept apart)


def _options(offset, obliquity, minor_only, bodies, true_node, amend_ceres, as_written=False):
    if obliquity is not None:
        obliquity = _real("obliquity", obliquity, _MAX_OBLIQUITY)
    key = (_real("offset", offset, _MAX_OFFSET), _math.copysign(1.0, float(offset)), obliquity,
           _flag("minor_only", minor_only), tuple(_body_indexes(bodies)),
           _flag("true_node", true_node), _flag("amend_ceres", amend_ceres),
           _flag("as_written", as_written))
    options = _options_made.get(key)
    if options is None:
        if len(_options_made) > 256:
            _options_made.clear()
        options = _options_made[key] = _astrekon.Options(key[0], key[2], key[3], list(key[4]),
                                                         key[5], key[6], key[7])
    return options


_DEFAULT_OPTIONS = _options(_NO_OFFSET, None, False, None, False, False)


def _calendar_day(what, year, month, day, hour=0, minute=0, second=0.0):
    """The Julian day of a date and time on the tool's calendar (Julian before 1582-10-15)."""
    jd = _astrekon.julian_day(year, month, day, hour, minute, second)
    if jd is None:
        raise ValueError(f"{what}: {year:04d}-{month:02d}-{day:02d} {hour:02d}:{minute:02d} "
                         f"is not a date of the calendar (the days 1582-10-05 to 1582-10-14 "
                         f"do not exist; years -1000000..1000000)")
    return jd


def _julian_day_of(what, when):
    """The Julian day of a datetime, date or text, on the scale it is read in (UT unless
    scale="tt"); None when `when` is none of these."""
    if isinstance(when, _datetime.datetime):
        seconds = when.second + when.microsecond / 1e6
        jd = _calendar_day(what, when.year, when.month, when.day, when.hour, when.minute, seconds)
        offset = when.utcoffset()
        return jd if offset is None else jd - offset.total_seconds() / 86400.0
    if isinstance(when, _datetime.date):
        return _calendar_day(what, when.year, when.month, when.day)
    if isinstance(when, str):
        return _astrekon.read_moment(when, what)
    if isinstance(when, _np.datetime64):
        return float(_datetime64_days(_np.array([when]), what)[0])
    return None


def _datetime64_days(values, what):
    """The Julian days of a datetime64 array, its dates read as a datetime's are."""
    microseconds = values.astype("datetime64[us]").view(_np.int64)
    return _astrekon.julian_days_of_datetime64(microseconds, what)


DateTime = _collections.namedtuple("DateTime", ("year", "month", "day", "hour", "minute",
                                                "second"), module=__name__)
DateTime.__doc__ = """A calendar date and time of day on the tool's calendar: astronomical years
(0 is 1 BC), Julian before 1582-10-15, Gregorian from then; second a float."""


def date_time(jd):
    """The calendar date and time (a DateTime) of a Julian day, on the calendar julian_day reads
    (Julian before 1582-10-15); ValueError for a day that is not finite or has no date within
    the years -1000000..1000000.  The second is the day's remainder, so it shows the rounding of
    the Julian day (about 40 microseconds in the present era)."""
    fields = _astrekon.date_time(_real("jd", jd, _math.inf))
    if fields is None:
        raise ValueError(f"jd={jd!r} is outside the calendar's span of years -1000000..1000000")
    return DateTime(*fields)


def julian_day(when):
    """The Julian day of a datetime, a date or an ISO 8601 text, on the tool's calendar (Julian
    before 1582-10-15); an aware datetime or a text with a zone is converted to UT first.  The
    day is on the time scale the moment is read in: UT, unless it is meant as TT."""
    jd = _julian_day_of("when", when)
    if jd is None:
        raise TypeError(f"julian_day takes a datetime, a date or an ISO 8601 text, "
                        f"not {type(when).__name__}")
    return jd


def _is_many(value):
    if isinstance(value, _np.ndarray):
        return value.ndim >= 1
    return isinstance(value, (list, tuple, range))


def _moment(when, ut, tt, scale, delta_t):
    """(what, value, in_ut, delta_t or NaN): the moment or moments and the scale they are in.
    value is a float, or a float64 array for many moments."""
    given = [(name, value) for name, value in (("when", when), ("ut", ut), ("tt", tt))
             if value is not None]
    if len(given) != 1:
        raise TypeError("give one moment: positions(when), positions(ut=JD) or positions(tt=JD)")
    what, value = given[0]
    if not isinstance(value, (_np.ndarray, _np.generic)) and hasattr(value, "__array__"):
        value = _np.asarray(value)  # a pandas Series or index, say
    if isinstance(value, _np.ndarray) and value.ndim == 0:
        value = value[()]  # a NumPy scalar
    if scale not in (None, "ut", "tt"):
        raise ValueError(f"scale={scale!r}: 'ut' or 'tt'")
    if what != "when" and scale not in (None, what):
        raise ValueError(f"{what}= and scale={scale!r} disagree")
    in_ut = (scale or ("tt" if what == "tt" else "ut")) == "ut"
    numbers_need_scale = what == "when" and scale is None
    if delta_t is None:
        dt = _math.nan
    elif not in_ut:
        raise ValueError("delta_t= applies to a moment in UT, not to one in TT")
    else:
        dt = _real("delta_t", delta_t, _MAX_DELTA_T)

    def day(item, label):
        jd = _julian_day_of(label, item)
        if jd is not None:
            return jd
        if isinstance(item, _BOOLS) or not isinstance(item, _numbers.Real):
            raise TypeError(f"{label}: a moment is a datetime, a date, an ISO 8601 text or a "
                            f"Julian day, not {type(item).__name__}")
        if numbers_need_scale:
            raise TypeError(f"{label}: a Julian day needs its time scale: ut=JD, tt=JD or "
                            f"scale='ut' or 'tt'")
        return float(item)

    if _is_many(value):
        if isinstance(value, _np.ndarray) and value.dtype.kind == "M":
            days = _datetime64_days(value, what)
        elif isinstance(value, _np.ndarray) and value.dtype.kind in "fiu":
            if numbers_need_scale:
                raise TypeError(f"{what}: Julian days need their time scale: ut=, tt= or "
                                f"scale='ut' or 'tt'")
            days = _np.ascontiguousarray(value, dtype=_np.float64)
        else:
            days = _np.array([day(item, f"{what}[{k}]") for k, item in enumerate(value)],
                             dtype=_np.float64)
        if days.ndim != 1:
            raise ValueError(f"{what}: moments as a one-dimensional array")
        return what, days, in_ut, dt
    return what, day(value, what), in_ut, dt


def _threads(threads):
    if threads is None:
        return _os.cpu_count() or 1
    if isinstance(threads, _BOOLS) or not isinstance(threads, _numbers.Integral) or threads < 1:
        raise ValueError(f"threads={threads!r}: a whole number from 1")
    return int(threads)


class PositionArrays(_Mapping):
    """The positions for many moments: a mapping from each body computed (by Body or name in any
    case; iterating gives the names) to a NumPy record array with one record per moment and the
    fields longitude, motion, declination, latitude, right_ascension (degrees), distance (AU),
    degree_in_sign, sign (0..11, -1 for none),
    declination_hundredths, retrograde, computed and in_fitted_range; NaN where a value is
    unavailable.  The Moon's own quantities are in .moon (longitude, latitude, distance, node);
    the moments' in jd_tt, jd_ut and delta_t (NaN for moments given in TT), obliquity (radians),
    nutation_longitude and nutation_obliquity (degrees), sun_geometric_longitude (radians) and
    radius (AU), each an array."""

    __slots__ = ("_bodies", "_moon", "_moments", "_computed")

    def __init__(self, bodies, moon, moments, computed):
        self._bodies = bodies
        self._moon = moon.view(_np.recarray)
        self._moments = moments
        self._computed = computed  # the body indexes computed, in order

    def __getitem__(self, key):
        index = _astrekon.body_of(key)
        if index not in self._computed:
            raise KeyError(f"{Body(index).name} was not computed (see bodies= and minor_only=)")
        return self._bodies[:, index].view(_np.recarray)

    def __iter__(self):
        return (Body(index).name for index in self._computed)

    def __len__(self):
        return len(self._computed)

    def __contains__(self, key):
        try:
            return _astrekon.body_of(key) in self._computed
        except KeyError:
            return False

    def __repr__(self):
        return f"PositionArrays({self.size} moments; {', '.join(self)})"

    @property
    def size(self):
        """The number of moments."""
        return self._moments.shape[0]

    @property
    def moon(self):
        return self._moon

    def __getattr__(self, name):
        # The per-moment arrays: jd_tt, jd_ut, delta_t, obliquity, nutation_longitude,
        # nutation_obliquity, sun_geometric_longitude, radius.
        moments = object.__getattribute__(self, "_moments")
        if name in moments.dtype.names:
            return moments[name]
        raise AttributeError(name)


def positions(when=None, *, ut=None, tt=None, scale=None, delta_t=None, offset=_NO_OFFSET,
              obliquity=None, minor_only=False, true_node=False, bodies=None, amend_ceres=False,
              as_written=False, threads=None):
    """The positions of the bodies for one moment (a Positions) or for many (a PositionArrays).

    The moment (see the module): when (datetime, date, ISO text, or a Julian day with scale=),
    or ut=JD, or tt=JD; many moments as a NumPy array or a sequence.  delta_t: TT - UT in seconds
    for a moment in UT instead of the model's.  offset: degrees added to every longitude (the
    Moon's node too).  obliquity: radians, for every declination; by default the true obliquity
    of date.  minor_only: Mercury to Pluto are not computed.  true_node: the Moon's true node
    instead of its mean node.  bodies: the bodies to report (Body members or names), all by
    default.  amend_ceres: Ceres's 1912-1916 fit with its amended time scale, as in the C++ API.
    as_written: the written tables alone, bit for bit what the C functions give, instead of the
    refitted ephemeris (the default, fitted to a JPL-based ephemeris over 1800-2400).
    threads: for many moments, the threads to compute on (default: every core)."""
    if offset is _NO_OFFSET and obliquity is None and minor_only is False and true_node is False \
            and bodies is None and amend_ceres is False and as_written is False:
        options = _DEFAULT_OPTIONS
    else:
        options = _options(offset, obliquity, minor_only, bodies, true_node, amend_ceres,
                           as_written)
    # One Julian day in a named scale goes straight on; _moment reads every other form.
    if when is None and scale is None and delta_t is None:
        if tt.__class__ is float and ut is None:
            return _astrekon.compute(tt, False, _math.nan, options, "tt")
        if ut.__class__ is float and tt is None:
            return _astrekon.compute(ut, True, _math.nan, options, "ut")
    what, value, in_ut, dt = _moment(when, ut, tt, scale, delta_t)
    if isinstance(value, float):
        return _astrekon.compute(value, in_ut, dt, options, what)
    body_rows, moon_rows, moment_rows = _astrekon.compute_many(value, in_ut, dt, options,
                                                               _threads(threads), what)
    computed = [i for i in _body_indexes(bodies) if not (minor_only and i in _PLANETS)]
    return PositionArrays(body_rows, moon_rows, moment_rows, computed)


def longitude_speed(body, when=None, *, ut=None, tt=None, scale=None, delta_t=None, offset=0.0,
                    minor_only=False, amend_ceres=False, as_written=False):
    """The speed of a body's apparent longitude (Body or name), degrees a day, negative while it
    moves retrograde, at one moment (as for positions): the difference the station search
    uses, so its sign changes where find_events puts a station.  A moment given in UT takes
    the difference over moments spaced in UT, as the tool does (its speeds differ from those
    over moments spaced in TT by a few 1e-5 degrees a day at most).  The offset changes it only
    by the rounding of the single-precision longitudes it is formed from, as in the tool."""
    what, value, in_ut, dt = _moment(when, ut, tt, scale, delta_t)
    if not isinstance(value, float):
        raise TypeError("longitude_speed() takes one moment")
    jd_tt, _ = _astrekon.to_tt(value, in_ut, dt, what)
    options = _options(offset, None, minor_only, None, False, amend_ceres, as_written)
    if in_ut:
        return _astrekon.longitude_speed_ut(_astrekon.body_of(body), value, dt, options)
    return _astrekon.longitude_speed(_astrekon.body_of(body), jd_tt, options)


def moon(when=None, *, ut=None, tt=None, scale=None, delta_t=None, offset=0.0, true_node=False,
         as_written=False):
    """The Moon alone for one moment (a Moon): longitude (degrees, double precision), latitude
    (degrees), distance (kilometres) and node (degrees), the offset added to the longitude and
    the node.  The moment and the options as for positions."""
    what, value, in_ut, dt = _moment(when, ut, tt, scale, delta_t)
    if not isinstance(value, float):
        raise TypeError("moon() takes one moment; positions() takes many")
    options = _options(offset, None, False, None, true_node, False, as_written)
    jd_tt, _ = _astrekon.to_tt(value, in_ut, dt, what)
    return _astrekon.compute_moon(jd_tt, options)


def _span(start, end, scale, delta_t):
    """The Julian days (TT) of a span's two ends, each given as for positions(when)."""
    bounds = []
    for what, value in (("start", start), ("end", end)):
        _, day, in_ut, dt = _moment(value, None, None, scale, delta_t)
        if not isinstance(day, float):
            raise TypeError(f"{what}: one moment")
        bounds.append(_astrekon.to_tt(day, in_ut, dt, what)[0])
    if bounds[1] < bounds[0]:
        raise ValueError(f"end {end!r} is before start {start!r}")
    return bounds


def find_events(start, end, *, scale=None, delta_t=None, bodies=None, offset=0.0,
                minor_only=False, amend_ceres=False, as_written=False, threads=None):
    """The events from start to end (both included, moments as for positions(when)): every
    body's ingresses, the stations of Mercury to Pluto, Chiron and the asteroids, and the Moon's
    node crossings and phases, as a list of Event in order of time, each with jd_tt, jd_ut (from
    the model's ΔT, as the tool shows it), body, kind
    (an EventKind), longitude (degrees), sign, retrograde and in_fitted_range.  bodies, offset,
    minor_only, amend_ceres and as_written as for positions; threads: the years of the span are
    searched on that many (default: every core), the same events as on one."""
    bounds = _span(start, end, scale, delta_t)
    options = _options(offset, None, minor_only, bodies, False, amend_ceres, as_written)
    return _astrekon.find_events(bounds[0], bounds[1], options, _threads(threads))


def _member(kind, value, enum, lookup):
    """The value of an enum member given as a member or a name; KeyError listing the names."""
    if isinstance(value, enum):
        return int(value)
    if isinstance(value, str):
        found = lookup(value)
        if found is not None:
            return found
        raise KeyError(f"no {kind} named {value!r}; the {kind}s are "
                       f"{', '.join(member.name for member in enum)}")
    raise TypeError(f"a {kind} is an astrekon.{enum.__name__} or its name, not "
                    f"{type(value).__name__}")


def _ayanamsa(value):
    return _member("ayanamsa", value, Ayanamsa, _astrekon.ayanamsa_named)


def mean_ayanamsa(ayanamsa, jd_tt):
    """The mean ayanamsa (an Ayanamsa or a name such as "lahiri"), degrees, for a Julian day in
    TT: its value at the reference epoch plus the general precession since."""
    return _astrekon.mean_ayanamsa(_ayanamsa(ayanamsa), jd_tt)


def true_ayanamsa(ayanamsa, jd_tt):
    """The true ayanamsa, degrees: the mean one plus the nutation in longitude.  A sidereal
    longitude is the apparent longitude minus this (positions(..., offset=-true_ayanamsa(...)))."""
    return _astrekon.true_ayanamsa(_ayanamsa(ayanamsa), jd_tt)


def _one_moment(function, when, ut, tt, scale, delta_t):
    """(jd_ut, jd_tt) of one moment given as for positions."""
    what, value, in_ut, dt = _moment(when, ut, tt, scale, delta_t)
    if not isinstance(value, float):
        raise TypeError(f"{function}() takes one moment")
    jd_tt, _ = _astrekon.to_tt(value, in_ut, dt, what)
    return (value if in_ut else _astrekon.ut_of_tt(value)), jd_tt


def sidereal_time(when=None, *, ut=None, tt=None, scale=None, delta_t=None):
    """Greenwich mean and apparent sidereal time, hours 0..24, for one moment (as for
    positions), as a SiderealTime (mean, apparent, equation_of_the_equinoxes)."""
    jd_ut, jd_tt = _one_moment("sidereal_time", when, ut, tt, scale, delta_t)
    return _astrekon.sidereal_time(jd_ut, jd_tt)


def chart(when=None, *, latitude, longitude, ut=None, tt=None, scale=None, delta_t=None,
          system=HouseSystem.Placidus, fallback=None, offset=0.0):
    """The chart for one moment (as for positions) at a place: geodetic latitude (degrees north,
    -90..90) and longitude (degrees east, -180..180).  system and fallback: a HouseSystem or its
    name ("placidus", "koch", "whole-sign", or a one-letter code); the fallback is used where
    the system has no answer.  offset: degrees added to the angles and cusps, as to the bodies
    (-true_ayanamsa(...) for a sidereal zodiac).  Returns a Chart: status (a ChartStatus),
    system, sidereal time (hours), armc and obliquity (degrees, as the chart's C++ API has
    them), angles (None at a pole), cusps (12 longitudes, None unless status is Ok) and
    house_of(longitude) giving a HousePosition."""
    jd_ut, jd_tt = _one_moment("chart", when, ut, tt, scale, delta_t)
    latitude = _real("latitude", latitude, 90.0)
    longitude = _real("longitude", longitude, 180.0)
    system = _member("house system", system, HouseSystem, _astrekon.house_system_named)
    if fallback is not None:
        fallback = _member("house system", fallback, HouseSystem, _astrekon.house_system_named)
    return _astrekon.compute_chart(jd_ut, jd_tt, latitude, longitude, system, fallback,
                                   _real("offset", offset, _MAX_OFFSET))


_definitions = _astrekon.aspect_definitions()
Aspect = _Named("Aspect", [(row[0].capitalize(), k) for k, row in enumerate(_definitions)],
                       module=__name__)
Aspect.__doc__ = "An aspect (Aspect.Conjunction, ...); the first five are the major aspects."
ChartPoint = _Named("ChartPoint", [(name, k) for k, name in enumerate(
    _astrekon.chart_point_names(), 1)], module=__name__)
ChartPoint.__doc__ = "A point of a chart: a body (numbered as Body), the Ascendant or the Midheaven."
_astrekon.set_aspect_enums(Aspect, ChartPoint)
ChartAspect = _astrekon.ChartAspect
AspectEvent = _astrekon.AspectEvent
_MAX_ORB = 15.0  # degrees, the largest orb the library takes


AspectDefinition = _collections.namedtuple(
    "AspectDefinition", ("aspect", "name", "symbol", "angle", "orb", "luminary_orb", "colour"),
    module=__name__)
AspectDefinition.__doc__ = """An aspect's row of the table: aspect, name, symbol, angle, orb and
luminary_orb (degrees: the default orbs between two planets and with the Sun or the Moon) and
colour."""


def _aspect(value):
    return _member("aspect", value, Aspect, _astrekon.aspect_named)


def aspect_definition(aspect):
    """The definition of an aspect (an Aspect or its name): an AspectDefinition."""
    index = _aspect(aspect)
    return AspectDefinition(Aspect(index), *_definitions[index])


def _aspect_indexes(aspects):
    """None: the major aspects; "all": every aspect; else Aspect members or names."""
    if aspects is None:
        return [int(a) for a in Aspect][:5]
    if isinstance(aspects, str) and aspects.lower() == "all":
        return [int(a) for a in Aspect]
    if isinstance(aspects, (str, Aspect)):
        aspects = [aspects]
    return sorted({_aspect(a) for a in aspects})


def _orbs(name, orbs):
    """Orbs by aspect index, -1 (the definition's) where not given."""
    out = [-1.0] * len(Aspect)
    for aspect, orb in (orbs or {}).items():
        index = _aspect(aspect)
        label = f"{name}[{Aspect(index).name}]"
        out[index] = _real(label, orb, _MAX_ORB)
        if out[index] < 0.0:
            raise ValueError(f"{label}={orb!r} is below 0")
    return out


def chart_aspects(when=None, *, ut=None, tt=None, scale=None, delta_t=None, bodies=None,
                  offset=0.0, minor_only=False, amend_ceres=False, as_written=False,
                  aspects=None, orbs=None, luminary_orbs=None):
    """The aspects among the bodies at one moment (as for positions), a list of ChartAspect
    (first, second, aspect, separation, orb, applying), for every pair the closest aspect within
    its orb.  aspects: None (the major ones), "all", or Aspect members or names; orbs and
    luminary_orbs: degrees 0..15 by aspect (with the Sun or the Moon for the luminary ones), the
    table's orbs for the others."""
    _, jd_tt = _one_moment("chart_aspects", when, ut, tt, scale, delta_t)
    options = _options(offset, None, minor_only, bodies, False, amend_ceres, as_written)
    wanted = _astrekon.AspectOptions(_aspect_indexes(aspects), _orbs("orbs", orbs),
                                     _orbs("luminary_orbs", luminary_orbs))
    return _astrekon.chart_aspects(jd_tt, options, wanted)


PointMotion = _collections.namedtuple("PointMotion", ("point", "longitude", "speed"),
                                     module=__name__)
PointMotion.__doc__ = """A point of a chart (a ChartPoint) with its longitude (degrees) and its
speed (degrees a day, negative while retrograde)."""


def body_motions(when=None, *, ut=None, tt=None, scale=None, delta_t=None, bodies=None,
                 offset=0.0, minor_only=False, amend_ceres=False, as_written=False):
    """The bodies at one moment (as for positions) as a list of PointMotion, in body order: the
    longitude and its speed, a central difference six hours either side."""
    _, jd_tt = _one_moment("body_motions", when, ut, tt, scale, delta_t)
    options = _options(offset, None, minor_only, bodies, False, amend_ceres, as_written)
    return [PointMotion(ChartPoint(p), longitude, speed)
            for p, longitude, speed in _astrekon.body_motions(jd_tt, options)]


def _point(value, label):
    """The value of a chart point given as a ChartPoint, a Body or a name in any case."""
    if isinstance(value, (ChartPoint, Body)):
        return int(value)
    if isinstance(value, str):
        for member in ChartPoint:
            if member.name.lower() == value.lower():
                return int(member)
        raise KeyError(f"{label}: no chart point named {value!r}; the points are "
                       f"{', '.join(p.name for p in ChartPoint)}")
    raise TypeError(f"{label}: a point is an astrekon.ChartPoint, a Body or a name, not "
                    f"{type(value).__name__}")


def aspects_among(points, *, aspects=None, orbs=None, luminary_orbs=None):
    """The aspects among points of one's own (PointMotion or (point, longitude, speed) triples;
    the angles of a chart, say, beside body_motions): for every pair the closest aspect within
    its orb, a list of ChartAspect; pairs of two angles are left out.  aspects, orbs and
    luminary_orbs as for chart_aspects."""
    given = []
    for k, (point, longitude, speed) in enumerate(points):
        given.append((_point(point, f"points[{k}]"),
                      _real(f"points[{k}] longitude", longitude, 1e6),
                      _real(f"points[{k}] speed", speed, 1e6)))
    wanted = _astrekon.AspectOptions(_aspect_indexes(aspects), _orbs("orbs", orbs),
                                     _orbs("luminary_orbs", luminary_orbs))
    return _astrekon.aspects_among(given, wanted)


def find_aspect_events(start, end, *, scale=None, delta_t=None, bodies=None, offset=0.0,
                       minor_only=False, amend_ceres=False, as_written=False, aspects=None,
                       threads=None):
    """The moments from start to end (as for find_events) at which two of the bodies form an
    aspect exactly, to a second: a list of AspectEvent in order of time (body, other, aspect,
    jd_tt, longitude, other_longitude, retrograde, other_retrograde, in_fitted_range).  aspects
    as for chart_aspects; threads: the pairs are searched on that many (default: every core)."""
    bounds = _span(start, end, scale, delta_t)
    options = _options(offset, None, minor_only, bodies, False, amend_ceres, as_written)
    return _astrekon.find_aspect_events(bounds[0], bounds[1], options, _aspect_indexes(aspects),
                                        _threads(threads))


def _natal_points(natal):
    """(point, longitude) pairs from a Positions, a Chart, a mapping from points (ChartPoint,
    Body or name) to longitudes, or a sequence of such pairs."""
    if isinstance(natal, Positions):
        return [(int(b.body), b.longitude) for b in natal]
    if isinstance(natal, Chart):
        if natal.angles is None:
            raise ValueError("the natal chart has no angles")
        return [(int(ChartPoint.Ascendant), natal.angles.ascendant),
                (int(ChartPoint.Midheaven), natal.angles.midheaven)]
    pairs = natal.items() if isinstance(natal, _Mapping) else natal
    points = []
    for point, longitude in pairs:
        point = _point(point, "natal")
        points.append((point, _real(f"natal[{ChartPoint(point).name}]", longitude, _MAX_OFFSET)))
    return points


def find_transits(start, end, natal, *, scale=None, delta_t=None, bodies=None, offset=0.0,
                  minor_only=False, amend_ceres=False, as_written=False, aspects=None,
                  threads=None):
    """The moments from start to end at which a moving body forms an aspect exactly with a
    point of a natal chart, every pass: a list of AspectEvent (natal True, other the natal
    point).  natal: a Positions (its bodies), a Chart (its ascendant and midheaven), a mapping
    from points (ChartPoint, Body or name) to longitudes in degrees, or (point, longitude)
    pairs.  The rest as for find_aspect_events."""
    bounds = _span(start, end, scale, delta_t)
    options = _options(offset, None, minor_only, bodies, False, amend_ceres, as_written)
    return _astrekon.find_transits(bounds[0], bounds[1], options, _natal_points(natal),
                                   _aspect_indexes(aspects), _threads(threads))


def find_returns(start, end, body, natal_longitude, *, scale=None, delta_t=None, offset=0.0,
                 amend_ceres=False, as_written=False):
    """The returns of a body (Body or name) from start to end: each moment its longitude comes
    back to natal_longitude (degrees), as a list of AspectEvent (conjunctions with its natal
    point)."""
    bounds = _span(start, end, scale, delta_t)
    options = _options(offset, None, False, None, False, amend_ceres, as_written)
    return _astrekon.find_returns(bounds[0], bounds[1], _astrekon.body_of(body),
                                  _real("natal_longitude", natal_longitude, _MAX_OFFSET), options)
