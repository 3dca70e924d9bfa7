"""Positions of the Sun, the Moon, Mercury to Pluto, Chiron, Ceres, Pallas, Juno and Vesta for
one moment, from the astrekon shared library through ctypes (standard library only).

    import astrekon
    p = astrekon.positions(2451545.0)          # a Julian day, or a datetime
    p["Mars"].longitude, p["Mars"].retrograde
    astrekon.moon(2451545.0).distance          # kilometres

Times are read on the scale the engine takes, Terrestrial Time: no Delta T is applied.  The
library is found at first use: from the path in ASTREKON_LIBRARY, else in the build tree of the
source checkout this package sits in, else in the prefix it is installed under, else on the
system's library path (see load).
"""

import ctypes
import datetime as _datetime
import math
import numbers
import threading
from dataclasses import dataclass
from typing import Dict, Optional

from ._loader import ENVIRONMENT_VARIABLE, LibraryNotFoundError, find_and_load

__all__ = [
    "BODIES", "BodyPosition", "ENVIRONMENT_VARIABLE", "LibraryNotFoundError", "Moon",
    "Positions", "julian_day", "load", "moon", "positions",
]

# The body index of each body: its slot in the engine's per-body arrays.
BODIES = {
    "Sun": 1, "Moon": 2, "Mercury": 3, "Venus": 4, "Mars": 5, "Jupiter": 6, "Saturn": 7,
    "Uranus": 8, "Neptune": 9, "Pluto": 10, "Chiron": 11, "Ceres": 12, "Pallas": 13,
    "Juno": 14, "Vesta": 15,
}
_MINOR = ("Chiron", "Ceres", "Pallas", "Juno", "Vesta")

_JULIAN_DAY_1900 = 2415020.0
_JULIAN_DAY_2000 = 2451545.0
_DAYS_PER_CENTURY = 36525.0
# The engine forms the centuries since J2000.0 with this factor, the double nearest 1/36525.
_CENTURIES_PER_DAY = 2.7378507871321012e-05
# Julian day of 0001-01-01 0h (proleptic Gregorian) minus that date's ordinal, 1.
_ORDINAL_TO_JULIAN_DAY = 1721424.5

_library = None
_lock = threading.Lock()
# The C functions share one static work area: no two calls may overlap, and ctypes releases the
# interpreter lock during each one, so every computation holds this lock from first to last call.
_call_lock = threading.Lock()


@dataclass(frozen=True)
class BodyPosition:
    """One body: longitude (degrees, apparent, plus the offset; single precision, as the
    engine's longitude array holds it, the Moon's too), motion indicator (negative
    while retrograde; 0 for the Sun and the Moon, which the engine gives none), declination as
    the engine stores it (hundredths of a degree, truncated toward zero) and in degrees."""
    name: str
    index: int
    longitude: float
    motion: float
    declination_hundredths: int

    @property
    def declination(self) -> float:
        return self.declination_hundredths / 100.0

    @property
    def retrograde(self) -> bool:
        return self.motion < 0.0


@dataclass(frozen=True)
class Positions:
    """The positions for one moment, by body name (positions["Mars"]).  obliquity is the one
    used for the declinations, degrees; sun_geometric_longitude is in radians; radius is the
    heliocentric distance in AU of the last body computed."""
    julian_day: float
    bodies: Dict[str, BodyPosition]
    obliquity: float
    sun_geometric_longitude: float
    radius: float
    moon: "Moon"

    def __getitem__(self, name: str) -> BodyPosition:
        return self.bodies[name]


@dataclass(frozen=True)
class Moon:
    """The Moon: apparent geocentric longitude plus the offset (degrees 0..360), latitude
    (degrees), distance (kilometres) and the longitude of the node, true or mean, plus the
    offset (degrees)."""
    julian_day: float
    longitude: float
    latitude: float
    distance: float
    node: float
    true_node: bool


def load(path=None):
    """Loads the library now (at the given path, or found as the module docstring says) and
    returns the ctypes handle.  Raises LibraryNotFoundError with the places tried."""
    global _library
    with _lock:
        if path is not None:
            _library = find_and_load(environ={ENVIRONMENT_VARIABLE: str(path)})
        elif _library is None:
            _library = find_and_load()
        return _library


def julian_day(when) -> float:
    """The Julian day of a moment given as a Julian day (a real number) or a datetime: a naive
    datetime is read as it stands, an aware one is first converted to UTC; the calendar is the
    proleptic Gregorian of the datetime module."""
    if isinstance(when, _datetime.datetime):
        if when.tzinfo is not None:
            when = when.astimezone(_datetime.timezone.utc).replace(tzinfo=None)
        seconds = (when.hour * 3600 + when.minute * 60 + when.second) + when.microsecond / 1e6
        return when.toordinal() + _ORDINAL_TO_JULIAN_DAY + seconds / 86400.0
    if isinstance(when, _datetime.date):
        return when.toordinal() + _ORDINAL_TO_JULIAN_DAY
    if isinstance(when, numbers.Real) and not isinstance(when, bool):
        return float(when)
    raise TypeError(f"a moment is a Julian day or a datetime, not {type(when).__name__}")


def _true_obliquity(library, jd):
    """The true obliquity of date, degrees: the IAU 1980 mean obliquity plus the engine's
    nutation in obliquity."""
    t = (jd - _JULIAN_DAY_2000) * _CENTURIES_PER_DAY
    mean = (84381.448 + t * (-46.8150 + t * (-0.00059 + t * 0.001813))) / 3600.0
    nutation_longitude, nutation_obliquity = ctypes.c_float(0.0), ctypes.c_float(0.0)
    library.NUTATION(ctypes.byref(ctypes.c_double(t)), ctypes.byref(nutation_longitude),
                     ctypes.byref(nutation_obliquity))
    return mean + nutation_obliquity.value


def _moonval(library, jd, offset, true_node):
    longitude = ctypes.c_double(0.0)
    node, latitude, distance = ctypes.c_float(0.0), ctypes.c_float(0.0), ctypes.c_float(0.0)
    library.MOONVAL(None, ctypes.byref(longitude), ctypes.byref(ctypes.c_float(offset)),
                    ctypes.byref(node), ctypes.byref(latitude), ctypes.byref(distance),
                    ctypes.byref(ctypes.c_int16(-1 if true_node else 0)),
                    ctypes.byref(ctypes.c_double((jd - _JULIAN_DAY_2000) * _CENTURIES_PER_DAY)))
    return Moon(jd, longitude.value, latitude.value, distance.value, node.value, true_node)


def moon(when, *, offset: float = 0.0, true_node: bool = False) -> Moon:
    """The Moon for one moment (a Julian day in TT, or a datetime read as TT)."""
    library, jd = load(), julian_day(when)
    with _call_lock:
        return _moonval(library, jd, offset, true_node)


def _hundredths(degrees):
    """Degrees as hundredths truncated toward zero, as the engine's declination slot holds them;
    NaN gives 0 and values beyond the 16-bit range saturate."""
    if math.isnan(degrees):
        return 0
    return int(max(-32768.0, min(32767.0, math.trunc(degrees * 100.0))))


def positions(when, *, offset: float = 0.0, obliquity: Optional[float] = None,
              minor_only: bool = False, true_node: bool = False) -> Positions:
    """The positions of every body for one moment (a Julian day in TT, or a datetime read as
    TT).  offset: degrees added to every longitude.  obliquity: degrees, used for every
    declination; by default the true obliquity of date.  minor_only: Mercury to Pluto are not
    computed (they are absent from the result).  true_node: the Moon's true node in place of
    its mean node.  The Moon's declination comes from the engine's Moon-declination mode."""
    library = load()
    jd = julian_day(when)
    with _call_lock:
        return _positions(library, jd, offset, obliquity, minor_only, true_node)


def _positions(library, jd, offset, obliquity, minor_only, true_node):
    """positions() with the C functions held by the caller (_call_lock)."""
    if obliquity is None:
        obliquity = _true_obliquity(library, jd)
    c_offset = ctypes.c_float(offset)
    c_obliquity = ctypes.c_float(math.radians(obliquity))
    longitudes = (ctypes.c_float * 16)()
    motions = (ctypes.c_float * 16)()
    declinations = (ctypes.c_int16 * 16)()
    sun_longitude, radius = ctypes.c_float(0.0), ctypes.c_float(0.0)

    def calc(body):
        library.CALC(ctypes.byref(ctypes.c_double((jd - _JULIAN_DAY_1900) / _DAYS_PER_CENTURY)),
                     ctypes.byref(ctypes.c_double(jd)), ctypes.byref(ctypes.c_float(0.0)),
                     ctypes.byref(ctypes.c_float(0.0)), ctypes.byref(sun_longitude),
                     ctypes.byref(c_offset), ctypes.byref(ctypes.c_int16(0)),
                     ctypes.byref(ctypes.c_int16(body)), ctypes.byref(radius),
                     ctypes.byref(c_obliquity), ctypes.byref(ctypes.c_int16(int(minor_only))),
                     longitudes, motions, declinations)

    calc(0)  # all bodies
    the_moon = _moonval(library, jd, offset, true_node)
    longitudes[2] = the_moon.longitude
    declinations[2] = _hundredths(the_moon.latitude)
    calc(2)  # the Moon's declination, from its longitude and latitude in slot 2

    names = [name for name, index in BODIES.items()
             if not (minor_only and 3 <= index <= 10)]
    bodies = {}
    for name in names:
        index = BODIES[name]
        motion = motions[index] if index >= 3 else 0.0
        bodies[name] = BodyPosition(name, index, longitudes[index], motion, declinations[index])
    return Positions(jd, bodies, math.degrees(c_obliquity.value), sun_longitude.value,
                     radius.value, the_moon)
