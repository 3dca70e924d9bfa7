"""Moments: datetimes, dates, ISO 8601 texts, datetime64 values, Julian days and Time values,
read into Julian days on a named time scale; the calendar's own functions."""

import collections as _collections
import datetime as _datetime
import math as _math
import numbers as _numbers

import numpy as _np

from . import _astrekon
from ._checks import _BOOLS, _MAX_DELTA_T, _real

_PACKAGE = "astrekon"  # where the named tuples are found again when unpickled
_UTC = _datetime.timezone.utc
_J2000 = _datetime.datetime(2000, 1, 1, 12, tzinfo=_UTC)  # Julian day 2451545.0 (UT)
_FIRST_YEAR, _LAST_YEAR = _astrekon.trusted_years()

# The calendars a datetime, a date or a datetime64 may be read on, by the names calendar= takes:
# the proleptic Gregorian calendar (Python's and NumPy's own, the default), the Julian calendar
# throughout, or the tool's (Julian before 1582-10-15, Gregorian from then).  ISO texts are
# always read as the tool reads them.
_CALENDARS = {"gregorian": 1, "julian": 2, "auto": 0}


def _calendar(calendar):
    """The calendar's number for a calendar= argument (None: the proleptic Gregorian)."""
    if calendar is None:
        return _CALENDARS["gregorian"]
    if calendar not in _CALENDARS:
        raise ValueError(f"calendar={calendar!r}: 'gregorian', 'julian' or 'auto'")
    return _CALENDARS[calendar]


def _calendar_day(what, calendar, year, month, day, hour=0, minute=0, second=0.0):
    """The Julian day of a date and time on a calendar (its number, as _calendar gives it)."""
    jd = _astrekon.julian_day(year, month, day, hour, minute, second, calendar)
    if jd is None:
        raise ValueError(f"{what}: {year:04d}-{month:02d}-{day:02d} {hour:02d}:{minute:02d} "
                         f"is not a date of the calendar (on the tool's calendar the days "
                         f"1582-10-05 to 1582-10-14 do not exist; years -1000000..1000000)")
    return jd


def _julian_day_of(what, when, calendar=None):
    """The Julian day of a datetime, date, text or datetime64, on the scale it is read in (UT
    unless scale="tt"); None when `when` is none of these."""
    if isinstance(when, _datetime.datetime):
        seconds = when.second + when.microsecond / 1e6
        jd = _calendar_day(what, _calendar(calendar), when.year, when.month, when.day, when.hour,
                           when.minute, seconds)
        offset = when.utcoffset()
        return jd if offset is None else jd - offset.total_seconds() / 86400.0
    if isinstance(when, _datetime.date):
        return _calendar_day(what, _calendar(calendar), when.year, when.month, when.day)
    if isinstance(when, str):
        return _astrekon.read_moment(when, what)
    if isinstance(when, _np.datetime64):
        return float(_datetime64_days(_np.array([when]), what, calendar)[0])
    return None


def _datetime64_days(values, what, calendar=None):
    """The Julian days of a datetime64 array, its dates read on the calendar asked for."""
    microseconds = values.astype("datetime64[us]").view(_np.int64)
    return _astrekon.julian_days_of_datetime64(microseconds, _calendar(calendar), what)


def utc_datetime(jd_ut):
    """The moment of a Julian day in UT as a timezone-aware datetime in UTC, on the proleptic
    Gregorian calendar as Python's datetime is, to the microsecond.  ValueError for a day that
    is not finite or falls outside datetime's years 1..9999."""
    jd_ut = _real("jd_ut", jd_ut, _math.inf)
    try:
        return _J2000 + _datetime.timedelta(days=jd_ut - 2451545.0)
    except OverflowError:
        raise ValueError(f"jd_ut={jd_ut!r} is outside the years 1..9999 of a datetime") from None


DateTime = _collections.namedtuple("DateTime", ("year", "month", "day", "hour", "minute",
                                                "second"), module=_PACKAGE)
DateTime.__doc__ = """A calendar date and time of day on the tool's calendar: astronomical years
(0 is 1 BC), Julian before 1582-10-15, Gregorian from then; second a float."""
for _field, _doc in (("year", "The astronomical year (0 is 1 BC)."), ("month", "1..12."),
                     ("day", "1..31."), ("hour", "0..23."), ("minute", "0..59."),
                     ("second", "Seconds, 0 <= x < 60 (61 in a leap second).")):
    getattr(DateTime, _field).__doc__ = _doc


def date_time(jd):
    """The calendar date and time (a DateTime) of a Julian day, on the tool's calendar (Julian
    before 1582-10-15); ValueError for a day that is not finite or has no date within the years
    -1000000..1000000.  The second is the day's remainder, so it shows the rounding of the
    Julian day (about 40 microseconds in the present era)."""
    fields = _astrekon.date_time(_real("jd", jd, _math.inf))
    if fields is None:
        raise ValueError(f"jd={jd!r} is outside the calendar's span of years -1000000..1000000")
    return DateTime(*fields)


def julian_day(when, *, calendar=None):
    """The Julian day of a datetime, a date, a NumPy datetime64 or an ISO 8601 text; an aware
    datetime or a text with a zone is converted to UT first.  A datetime's or a date's fields
    are read on calendar= "gregorian" (the default: the proleptic Gregorian calendar, which
    Python's datetime is on), "julian", or "auto" (the tool's reading: Julian before
    1582-10-15); a text is read as the tool reads it.  The day is on the time scale the moment
    is meant in: UT, unless it is meant as TT.  ValueError for a date the calendar does not
    have, TypeError for anything else."""
    if isinstance(when, Time):
        return when.jd_ut
    jd = _julian_day_of("when", when, calendar)
    if jd is None:
        raise TypeError(f"julian_day takes a datetime, a date or an ISO 8601 text, "
                        f"not {type(when).__name__}")
    return jd


def _is_many(value):
    if isinstance(value, _np.ndarray):
        return value.ndim >= 1
    return isinstance(value, (list, tuple, range))


def _time_days(values, what):
    """The Julian days (TT) of a sequence of Time values."""
    days = []
    for k, item in enumerate(values):
        if not isinstance(item, Time):
            raise TypeError(f"{what}[{k}]: Time values and other moments do not mix")
        days.append(item.jd_tt)
    return _np.array(days, dtype=_np.float64)


def _moment(when, ut, tt, scale, delta_t, calendar=None):
    """(what, value, in_ut, delta_t or NaN): the moment or moments and the scale they are in.
    value is a float, or a float64 array for many moments."""
    given = [(name, value) for name, value in (("when", when), ("ut", ut), ("tt", tt))
             if value is not None]
    if len(given) != 1:
        raise TypeError("give one moment: positions(when), positions(ut=JD) or positions(tt=JD)")
    what, value = given[0]
    if isinstance(value, Time):
        if scale is not None or delta_t is not None or what != "when":
            raise TypeError(f"{what}: a Time carries its own scale and delta_t")
        if value.scale == "tt":
            return what, value.jd_tt, False, _math.nan
        return what, value.jd_ut, True, value.delta_t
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
        jd = _julian_day_of(label, item, calendar)
        if jd is not None:
            return jd
        if isinstance(item, _BOOLS) or not isinstance(item, _numbers.Real):
            raise TypeError(f"{label}: a moment is a datetime, a date, an ISO 8601 text, a Time "
                            f"or a Julian day, not {type(item).__name__}")
        if isinstance(item, (_np.float16, _np.float32)):
            raise TypeError(f"{label}: a {type(item).__name__} cannot hold a Julian day to the "
                            f"second; give a float64")
        if numbers_need_scale:
            raise TypeError(f"{label}: a Julian day needs its time scale: ut=JD, tt=JD or "
                            f"scale='ut' or 'tt'")
        return float(item)

    if _is_many(value):
        if isinstance(value, _np.ndarray) and value.dtype.kind == "M":
            days = _datetime64_days(value, what, calendar)
        elif isinstance(value, _np.ndarray) and value.dtype.kind == "f" and value.itemsize < 8:
            raise TypeError(f"{what}: {value.dtype} Julian days are rounded to hours or days; "
                            f"give float64")
        elif isinstance(value, _np.ndarray) and value.dtype.kind in "fiu":
            if numbers_need_scale:
                raise TypeError(f"{what}: Julian days need their time scale: ut=, tt= or "
                                f"scale='ut' or 'tt'")
            days = _np.ascontiguousarray(value, dtype=_np.float64)
        elif len(value) and isinstance(value[0], Time):
            # Each Time has its own ΔT: the moments are computed at their TT.
            if scale is not None or delta_t is not None:
                raise TypeError(f"{what}: Time values carry their own scale and delta_t")
            days, in_ut, dt = _time_days(value, what), False, _math.nan
        else:
            days = _np.array([day(item, f"{what}[{k}]") for k, item in enumerate(value)],
                             dtype=_np.float64)
        if days.ndim != 1:
            raise ValueError(f"{what}: moments as a one-dimensional array")
        return what, days, in_ut, dt
    return what, day(value, what), in_ut, dt


def _span(start, end, scale, delta_t, any_epoch=False):
    """The Julian days (TT) of a span's two ends, each given as for positions(when)."""
    bounds = []
    for what, value in (("start", start), ("end", end)):
        _, day, in_ut, dt = _moment(value, None, None, scale, delta_t)
        if not isinstance(day, float):
            raise TypeError(f"{what}: one moment")
        _check_epoch(what, day, any_epoch)
        bounds.append(_astrekon.to_tt(day, in_ut, dt, what)[0])
    if bounds[1] < bounds[0]:
        raise ValueError(f"end {end!r} is before start {start!r}")
    return bounds


def _check_epoch(what, jd, any_epoch):
    """ValueError for a moment outside the years the package stands behind, unless any_epoch."""
    if not _astrekon.extrapolated(jd) or _flag_any_epoch(any_epoch):
        return
    raise ValueError(f"{what}={jd!r} is outside the years {_FIRST_YEAR} to {_LAST_YEAR} the "
                     f"positions are good for (any_epoch=True computes it, marked as "
                     f"extrapolated)")


def _flag_any_epoch(any_epoch):
    if not isinstance(any_epoch, _BOOLS):
        raise TypeError(f"any_epoch must be True or False, not {any_epoch!r}")
    return bool(any_epoch)


def _one_moment(function, when, ut, tt, scale, delta_t, any_epoch=False):
    """(jd_ut, jd_tt) of one moment given as for positions."""
    what, value, in_ut, dt = _moment(when, ut, tt, scale, delta_t)
    if not isinstance(value, float):
        raise TypeError(f"{function}() takes one moment")
    _check_epoch(what, value, any_epoch)
    jd_tt, _ = _astrekon.to_tt(value, in_ut, dt, what)
    return (value if in_ut else _astrekon.ut_of_tt(jd_tt)), jd_tt


class Time:
    """One moment, on both time scales: Time(when) for a datetime (naive: UT; aware: converted
    from its zone), a date (0h UT), a NumPy datetime64 or an ISO 8601 text as the tool takes
    it; Time.ut(jd) and Time.tt(jd) for a Julian day.  scale="tt" reads a datetime or a text as
    TT; delta_t= gives TT - UT in seconds (within a day) instead of the library's model;
    calendar= as for julian_day.  Every function that takes a moment takes a Time.

    jd_ut and jd_tt are Julian days (a moment given in TT has its UT from the model's ΔT, as
    the tool shows it), delta_t is TT - UT in seconds, scale the scale it was given in.  A Time
    is immutable, hashable, picklable and compared by value.  ValueError for a moment that is not
    finite or outside the calendar's years -1000000..1000000."""

    __slots__ = {"jd_ut": "The moment, Julian day (UT).",
                 "jd_tt": "The moment, Julian day (TT).",
                 "delta_t": "TT - UT, seconds.",
                 "scale": 'The time scale the moment was given in, "ut" or "tt".'}

    def __init__(self, when, *, scale=None, delta_t=None, calendar=None):
        if isinstance(when, Time):
            state = (when.jd_ut, when.jd_tt, when.delta_t, when.scale)
        else:
            if isinstance(when, _numbers.Real) and scale is None:
                raise TypeError("a Julian day needs its time scale: Time.ut(JD) or Time.tt(JD)")
            what, value, in_ut, dt = _moment(when, None, None, scale, delta_t, calendar)
            if not isinstance(value, float):
                raise TypeError("a Time is one moment")
            jd_tt, dt = _astrekon.to_tt(value, in_ut, dt, what)
            if in_ut:
                state = (value, jd_tt, dt, "ut")
            else:
                jd_ut = _astrekon.ut_of_tt(jd_tt)
                state = (jd_ut, jd_tt, (jd_tt - jd_ut) * 86400.0, "tt")
        for name, value in zip(tuple(self.__slots__), state):
            object.__setattr__(self, name, value)

    @classmethod
    def ut(cls, jd, *, delta_t=None):
        """The moment of a Julian day in UT (delta_t: TT - UT seconds, else the model's)."""
        return cls(_real("jd", jd, _math.inf), scale="ut", delta_t=delta_t)

    @classmethod
    def tt(cls, jd):
        """The moment of a Julian day in TT."""
        return cls(_real("jd", jd, _math.inf), scale="tt")

    @classmethod
    def now(cls):
        """The present moment, from the system's clock."""
        return cls(_datetime.datetime.now(_UTC))

    def __setattr__(self, name, value):
        raise AttributeError("a Time is immutable")

    def __delattr__(self, name):
        raise AttributeError("a Time is immutable")

    def __reduce__(self):
        return (_time_of_state, (self.jd_ut, self.jd_tt, self.delta_t, self.scale))

    def _key(self):
        return (self.jd_ut, self.jd_tt, self.delta_t, self.scale)

    def __eq__(self, other):
        return self._key() == other._key() if isinstance(other, Time) else NotImplemented

    def __hash__(self):
        return hash(self._key())

    def __repr__(self):
        return f"Time({self.iso()} UT, jd_ut={self.jd_ut!r}, jd_tt={self.jd_tt!r})"

    def iso(self):
        """The moment in UT as ISO 8601 text on the tool's calendar, to the second."""
        d = date_time(self.jd_ut)
        return (f"{d.year:04d}-{d.month:02d}-{d.day:02d}T{d.hour:02d}:{d.minute:02d}:"
                f"{int(d.second):02d}")

    @property
    def datetime(self):
        """The moment as an aware datetime in UTC (proleptic Gregorian, to the microsecond);
        ValueError outside datetime's years 1..9999."""
        return utc_datetime(self.jd_ut)

    @property
    def extrapolated(self):
        """True outside the years the package stands behind (see any_epoch=)."""
        return _astrekon.extrapolated(self.jd_ut)

    def to_dict(self):
        """The moment as a dict: jd_ut, jd_tt, delta_t (seconds) and scale."""
        return {"jd_ut": self.jd_ut, "jd_tt": self.jd_tt, "delta_t": self.delta_t,
                "scale": self.scale}


def _time_of_state(jd_ut, jd_tt, delta_t, scale):
    """A Time from its fields, for unpickling."""
    time = Time.__new__(Time)
    for name, value in zip(tuple(Time.__slots__), (jd_ut, jd_tt, delta_t, scale)):
        object.__setattr__(time, name, value)
    return time


def _calendar_jd(name, jd):
    """A Julian day that has a calendar date, as a float; ValueError naming the argument."""
    jd = _real(name, jd, _math.inf)
    if _astrekon.date_time(jd) is None:
        raise ValueError(f"{name}={jd!r} is outside the calendar's span of years "
                         f"-1000000..1000000")
    return jd


def delta_t(decimal_year):
    """ΔT = TT - UT in seconds for a decimal year (y.0 is January 1, 0h): observed values from
    1955, the 2016 spline of Stephenson, Morrison and Hohenkerk from -700, their long-term
    parabola before and a curve from the table's last slope after (docs/delta-t.md).
    ValueError for a year that is not finite or outside -1000000..1000000."""
    return _astrekon.delta_t(_real("decimal_year", decimal_year, 1e6))


def delta_t_at(jd_ut):
    """ΔT in seconds for a Julian day in UT (delta_t of its decimal year); ValueError for a day
    that is not finite or has no calendar date."""
    return _astrekon.delta_t_at(_calendar_jd("jd_ut", jd_ut))


def mean_obliquity(jd_tt):
    """The mean obliquity of the ecliptic (IAU 1980), degrees, for a Julian day in TT;
    ValueError for a day that is not finite or has no calendar date."""
    return _astrekon.mean_obliquity(_calendar_jd("jd_tt", jd_tt))


def true_obliquity(jd_tt):
    """The true obliquity of date, degrees: the mean obliquity plus the nutation in obliquity,
    for a Julian day in TT; ValueError for a day that is not finite or has no calendar date."""
    return _astrekon.true_obliquity(_calendar_jd("jd_tt", jd_tt))
