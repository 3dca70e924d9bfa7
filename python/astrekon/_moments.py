"""Moments: datetimes, dates, ISO 8601 texts, datetime64 values and Julian days, read into
Julian days on a named time scale; the calendar's own functions."""

import collections as _collections
import datetime as _datetime
import math as _math
import numbers as _numbers

import numpy as _np

from . import _astrekon
from ._checks import _BOOLS, _MAX_DELTA_T, _real

_PACKAGE = "astrekon"  # where the named tuples are found again when unpickled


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
                                                "second"), module=_PACKAGE)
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


def _one_moment(function, when, ut, tt, scale, delta_t):
    """(jd_ut, jd_tt) of one moment given as for positions."""
    what, value, in_ut, dt = _moment(when, ut, tt, scale, delta_t)
    if not isinstance(value, float):
        raise TypeError(f"{function}() takes one moment")
    jd_tt, _ = _astrekon.to_tt(value, in_ut, dt, what)
    return (value if in_ut else _astrekon.ut_of_tt(value)), jd_tt
