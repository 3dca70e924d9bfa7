"""Positions of the bodies: for one moment (a Positions), for many (a PositionArrays), a
body's longitude speed, and the Moon alone."""

from collections.abc import Mapping as _Mapping
import math as _math

import numpy as _np

from . import _astrekon
from ._checks import _DEFAULT_OPTIONS, _NO_OFFSET, _PLANETS, _body_indexes, _options, _threads
from ._enums import Body
from ._moments import _moment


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
