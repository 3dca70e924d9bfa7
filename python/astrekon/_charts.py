"""Charts of a moment at a place: sidereal time, angles, house cusps, and the ayanamsas of a
sidereal zodiac."""

from . import _astrekon
from ._checks import _MAX_OFFSET, _member, _real
from ._enums import Ayanamsa, HouseSystem
from ._moments import _calendar_jd, _one_moment


def _ayanamsa(value):
    return _member("ayanamsa", value, Ayanamsa, _astrekon.ayanamsa_named)


def mean_ayanamsa(ayanamsa, jd_tt):
    """The mean ayanamsa (an Ayanamsa or a name such as "lahiri"), degrees, for a Julian day in
    TT: its value at the reference epoch plus the general precession since."""
    return _astrekon.mean_ayanamsa(_ayanamsa(ayanamsa), _calendar_jd("jd_tt", jd_tt))


def true_ayanamsa(ayanamsa, jd_tt):
    """The true ayanamsa, degrees: the mean one plus the nutation in longitude.  A sidereal
    longitude is the apparent longitude minus this (positions(..., offset=-true_ayanamsa(...)))."""
    return _astrekon.true_ayanamsa(_ayanamsa(ayanamsa), _calendar_jd("jd_tt", jd_tt))


def lunar_points(jd_tt):
    """The Moon's nodes and apogees for a Julian day in TT: {ChartPoint: (longitude, speed)},
    degrees and degrees a day, apparent (MeanNode, TrueNode, their south nodes, Lilith the mean
    apogee, TrueLilith the osculating one)."""
    from ._enums import ChartPoint
    return {ChartPoint(p): (longitude, speed)
            for p, longitude, speed in _astrekon.lunar_points(_calendar_jd("jd_tt", jd_tt))}


def part_of_fortune(ascendant, sun, moon):
    """The lot of Fortune, degrees: the ascendant plus the Moon less the Sun by day (the Sun
    above the horizon), plus the Sun less the Moon by night."""
    return _astrekon.part_of_fortune(_real("ascendant", ascendant, _MAX_OFFSET),
                                     _real("sun", sun, _MAX_OFFSET),
                                     _real("moon", moon, _MAX_OFFSET))


def part_of_spirit(ascendant, sun, moon):
    """The lot of Spirit, degrees: Fortune's formula the other way round."""
    return _astrekon.part_of_spirit(_real("ascendant", ascendant, _MAX_OFFSET),
                                    _real("sun", sun, _MAX_OFFSET),
                                    _real("moon", moon, _MAX_OFFSET))


def midpoint(a, b):
    """The midpoint of two longitudes on the shorter arc, degrees 0..360 (a composite's)."""
    return _astrekon.midpoint(_real("a", a, _MAX_OFFSET), _real("b", b, _MAX_OFFSET))


def progressed_jd(natal_jd_tt, jd_tt):
    """The secondary progressed moment (Julian day, TT) of a moment of life: the natal moment
    plus a day for each tropical year since."""
    return _astrekon.progressed_jd(_calendar_jd("natal_jd_tt", natal_jd_tt),
                                   _calendar_jd("jd_tt", jd_tt))


def solar_arc(natal_jd_tt, jd_tt):
    """The solar arc of a moment of life, degrees: the progressed Sun less the natal Sun."""
    return _astrekon.solar_arc(_calendar_jd("natal_jd_tt", natal_jd_tt),
                               _calendar_jd("jd_tt", jd_tt))


def sidereal_time(when=None, *, ut=None, tt=None, scale=None, delta_t=None):
    """Greenwich mean and apparent sidereal time, hours 0..24, for one moment (as for
    positions), as a SiderealTime (mean, apparent, equation_of_the_equinoxes)."""
    jd_ut, jd_tt = _one_moment("sidereal_time", when, ut, tt, scale, delta_t)
    return _astrekon.sidereal_time(jd_ut, jd_tt)


def houses(when=None, *, latitude, longitude, ut=None, tt=None, scale=None, delta_t=None,
           system=HouseSystem.Placidus, fallback=None, offset=0.0):
    """The houses of one moment (as for positions) at a place, a HouseChart (chart() gives
    them with the bodies and aspects, as its .houses): geodetic latitude (degrees north,
    -90..90) and longitude (degrees east, -180..180).  system and fallback: a HouseSystem or its
    name ("placidus", "koch", "whole-sign", or a one-letter code); the fallback is used where
    the system has no answer.  offset: degrees added to the angles and cusps, as to the bodies
    (-true_ayanamsa(...) for a sidereal zodiac).  Returns a HouseChart: status (a ChartStatus),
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
