"""Positions of the bodies: for one moment (a Positions), for many (a PositionArrays, or chunks
of them from iter_positions), a body's longitude speed, and the Moon alone."""

import math as _math
from collections.abc import Mapping as _Mapping

import numpy as _np

from . import _astrekon
from ._checks import (_DEFAULT_OPTIONS, _NO_OFFSET, _PLANETS, _body_indexes, _flag, _options,
                      _sidereal, _threads)
from ._enums import Body
from ._moments import _check_epoch, _moment

# The fields of the records of many moments, in the extension's order, with their types.
_BODY_FIELDS = (("longitude", "f8"), ("motion", "f8"), ("declination", "f8"),
                ("degree_in_sign", "f8"), ("latitude", "f8"), ("distance", "f8"),
                ("right_ascension", "f8"), ("declination_hundredths", "i2"), ("sign", "i1"),
                ("retrograde", "?"), ("computed", "?"), ("in_fitted_range", "?"),
                ("longitude_speed", "f8"), ("latitude_speed", "f8"), ("distance_speed", "f8"))
_MOON_FIELDS = (("longitude", "f8"), ("latitude", "f8"), ("distance", "f8"), ("node", "f8"))
_MOMENT_FIELDS = (("jd_tt", "f8"), ("jd_ut", "f8"), ("delta_t", "f8"), ("obliquity", "f8"),
                  ("nutation_longitude", "f8"), ("nutation_obliquity", "f8"),
                  ("sun_geometric_longitude", "f8"), ("radius", "f8"), ("offset", "f8"),
                  ("extrapolated", "?"))
FIELDS = tuple(dict.fromkeys(name for table in (_BODY_FIELDS, _MOON_FIELDS, _MOMENT_FIELDS)
                             for name, _ in table))
_DEFAULT_MOMENT_FIELDS = tuple(name for name, _ in _MOMENT_FIELDS
                               if name not in ("offset", "extrapolated"))


def _records(table, wanted):
    """(dtype, offsets): a packed record type of the fields of `table` named in `wanted`, and
    each field's byte offset in it (-1 for one left out); (None, None) when none is named."""
    kept = [(name, kind) for name, kind in table if name in wanted]
    if not kept:
        return None, [-1] * len(table)
    dtype = _np.dtype(kept)
    return dtype, [dtype.fields[name][1] if name in dtype.fields else -1 for name, _ in table]


def _fields(fields, any_epoch, sidereal):
    """The set of field names asked for: every body and Moon field and the moments' usual ones
    by default (with the offset under a sidereal zodiac and the extrapolated mark with
    any_epoch); ValueError naming an unknown field."""
    if fields is None:
        wanted = {name for name, _ in _BODY_FIELDS + _MOON_FIELDS} | set(_DEFAULT_MOMENT_FIELDS)
        if sidereal >= 0:
            wanted.add("offset")
        if any_epoch:
            wanted.add("extrapolated")
        return wanted
    if isinstance(fields, str):
        fields = [fields]
    wanted = set()
    for name in fields:
        if name not in FIELDS:
            raise ValueError(f"no field named {name!r}; the fields are {', '.join(FIELDS)}")
        wanted.add(name)
    return wanted


class PositionArrays(_Mapping):
    """The positions for many moments: a mapping from each body computed (by Body or name in any
    case; iterating gives the names) to a NumPy record array with one record per moment and the
    fields asked for (fields=; by default all of) longitude (double precision), motion,
    declination, latitude, right_ascension (degrees), distance (AU), degree_in_sign, sign (0..11,
    -1 for none), declination_hundredths, retrograde, computed, in_fitted_range,
    longitude_speed and latitude_speed (degrees a day) and distance_speed (AU a day; the speeds
    NaN as written); NaN where a value is unavailable.  The Moon's own quantities are in .moon
    (longitude, latitude, distance in km, node; None when not asked for); the moments' as
    attributes, each an array:
    jd_tt, jd_ut, delta_t (NaN for moments given in TT), obliquity (radians),
    nutation_longitude and nutation_obliquity (degrees), sun_geometric_longitude (radians),
    radius (AU), offset (degrees, with sidereal=) and extrapolated (with any_epoch=True).
    nbytes is the memory the arrays take.  The arrays are read-only, results compare by value,
    pickle and copy; to_dict() gives the arrays by name, to_dataframe() a pandas DataFrame."""

    __slots__ = ("_bodies", "_moon", "_moments", "_computed", "_size")

    def __init__(self, bodies, moon, moments, computed, size):
        for rows in (bodies, moon, moments):  # a result is a value: its arrays are read-only
            if rows is not None:
                rows.flags.writeable = False
        self._bodies = bodies
        self._moon = None if moon is None else moon.view(_np.recarray)
        self._moments = moments
        self._computed = computed  # the body indexes computed, in order
        self._size = size

    def __getitem__(self, key):
        index = _astrekon.body_of(key)
        if index not in self._computed or self._bodies is None:
            raise KeyError(f"{Body(index).name} was not computed (see bodies=, fields= and "
                           f"minor_only=)")
        return self._bodies[:, self._computed.index(index)].view(_np.recarray)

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

    def __reduce__(self):
        return (PositionArrays, (self._bodies, None if self._moon is None else
                                 self._moon.view(_np.ndarray), self._moments, self._computed,
                                 self._size))

    @property
    def size(self):
        """The number of moments."""
        return self._size

    @property
    def nbytes(self):
        """The bytes the arrays of the result take."""
        return sum(a.nbytes for a in (self._bodies, self._moon, self._moments) if a is not None)

    @property
    def moon(self):
        """The Moon's own quantities, a record array (longitude, latitude and node in degrees,
        distance in km); None when the Moon or its fields were not asked for."""
        return self._moon

    def __getattr__(self, name):
        moments = object.__getattribute__(self, "_moments")
        if moments is not None and name in moments.dtype.names:
            return moments[name]
        if name in dict(_MOMENT_FIELDS):
            raise AttributeError(f"{name} was not asked for (fields=)")
        raise AttributeError(name)

    def __eq__(self, other):
        if not isinstance(other, PositionArrays):
            return NotImplemented
        mine, theirs = self.__reduce__()[1], other.__reduce__()[1]
        return mine[3:] == theirs[3:] and all(
            (x is None and y is None) or (x is not None and y is not None and x.dtype == y.dtype
                                          and x.tobytes() == y.tobytes())
            for x, y in zip(mine[:3], theirs[:3]))

    __hash__ = None  # arrays, as NumPy's, are compared but not hashed

    def to_dict(self):
        """The arrays as a dict: each body's fields by name ({"Mars": {"longitude": array, ...}}),
        the Moon's own under "moon_own", and the moments' fields; the arrays are read-only
        views, not copies."""
        out = {body: {name: self[body][name] for name in self[body].dtype.names}
               for body in self}
        if self._moon is not None:
            out["moon_own"] = {name: self._moon[name] for name in self._moon.dtype.names}
        if self._moments is not None:
            out.update({name: self._moments[name] for name in self._moments.dtype.names})
        return out

    def to_dataframe(self):
        """A pandas DataFrame with one row a moment: a UTC datetime column "time" (where jd_ut
        is among the fields), the moments' fields, and each body's fields as "<body>_<field>"
        (signs by name; the Moon's own as "moon_own_<field>").  ImportError when pandas is not
        installed (Debian's python3-pandas)."""
        from ._values import _frame_of_arrays
        return _frame_of_arrays(self)


def _positions_options(offset, obliquity, minor_only, true_node, bodies, amend_ceres, as_written,
                       sidereal):
    """The engine's options and the sidereal zodiac of a positions() call."""
    if offset is _NO_OFFSET and obliquity is None and minor_only is False and true_node is False \
            and bodies is None and amend_ceres is False and as_written is False \
            and sidereal is None:
        return _DEFAULT_OPTIONS, -1
    ayanamsa = _sidereal(sidereal, offset)
    return _options(offset, obliquity, minor_only, bodies, true_node, amend_ceres,
                    as_written), ayanamsa


def positions(when=None, *, ut=None, tt=None, scale=None, delta_t=None, offset=_NO_OFFSET,
              obliquity=None, minor_only=False, true_node=False, bodies=None, amend_ceres=False,
              as_written=False, sidereal=None, any_epoch=False, calendar=None, fields=None,
              threads=None):
    """The positions of the bodies for one moment (a Positions) or for many (a PositionArrays).

    The moment (see the module): when (a Time, datetime, date, ISO text, or a Julian day with
    scale=), or ut=JD, or tt=JD; many moments as a NumPy array or a sequence.  delta_t: TT - UT
    in seconds for a moment in UT instead of the model's.  calendar: the calendar of datetimes
    and dates ("gregorian", the default; "julian"; "auto" as the tool reads dates).  offset:
    degrees added to every longitude (the Moon's node too).  sidereal: an Ayanamsa or its name
    ("lahiri", ...): the sidereal zodiac, each moment's longitudes less its true ayanamsa, as
    the tool's --sidereal (excludes offset).  obliquity: radians, for every declination; by
    default the true obliquity of date.  minor_only: Mercury to Pluto are not computed.
    true_node: the Moon's true node instead of its mean node.  bodies: the bodies to compute
    (Body members or names), all by default.  amend_ceres: Ceres's 1912-1916 fit with its
    amended time scale, as in the C++ API.  as_written: the written tables alone, bit for bit
    what the C functions give, instead of the refitted ephemeris (the default, fitted to a
    JPL-based ephemeris over 1800-2400).  any_epoch: compute moments outside the years 0..2999
    the package stands behind, marked as extrapolated (otherwise ValueError).  For many moments:
    fields, the names of the fields to keep (see PositionArrays; FIELDS lists them), and threads,
    the threads to compute on (default: every core).

    Errors: ValueError for a moment or a number that is not finite or out of its bounds,
    TypeError for an argument of the wrong kind, KeyError for an unknown body or ayanamsa."""
    options, ayanamsa = _positions_options(offset, obliquity, minor_only, true_node, bodies,
                                           amend_ceres, as_written, sidereal)
    any_epoch = _flag("any_epoch", any_epoch)
    # One Julian day in a named scale goes straight on; _moment reads every other form.
    if when is None and scale is None and delta_t is None and calendar is None:
        if tt.__class__ is float and ut is None:
            return _astrekon.compute(tt, False, _math.nan, options, ayanamsa, any_epoch, "tt")
        if ut.__class__ is float and tt is None:
            return _astrekon.compute(ut, True, _math.nan, options, ayanamsa, any_epoch, "ut")
    what, value, in_ut, dt = _moment(when, ut, tt, scale, delta_t, calendar)
    if isinstance(value, float):
        if fields is not None:
            raise TypeError("fields= applies to many moments")
        return _astrekon.compute(value, in_ut, dt, options, ayanamsa, any_epoch, what)
    return _many(what, value, in_ut, dt, options, ayanamsa, any_epoch, minor_only, bodies,
                 fields, threads)


def _many(what, days, in_ut, dt, options, ayanamsa, any_epoch, minor_only, bodies, fields,
          threads):
    """The PositionArrays of an array of Julian days."""
    computed = [i for i in _body_indexes(bodies) if not (minor_only and i in _PLANETS)]
    wanted = _fields(fields, any_epoch, ayanamsa)
    n = days.shape[0]
    body_type, body_offsets = _records(_BODY_FIELDS, wanted)
    moon_type, moon_offsets = _records(_MOON_FIELDS, wanted)
    moment_type, moment_offsets = _records(_MOMENT_FIELDS, wanted)
    if int(Body.Moon) not in computed:
        moon_type = None
    body_rows = None if body_type is None else _np.empty((n, len(computed)), body_type)
    moon_rows = None if moon_type is None else _np.empty(n, moon_type)
    moment_rows = None if moment_type is None else _np.empty(n, moment_type)
    _astrekon.compute_many(days, in_ut, dt, options, ayanamsa, any_epoch, _threads(threads),
                           what, computed, body_rows, body_offsets, moon_rows, moon_offsets,
                           moment_rows, moment_offsets)
    return PositionArrays(body_rows, moon_rows, moment_rows, computed, n)


def iter_positions(moments, *, chunk=65536, scale=None, **options):
    """The positions of a long run of moments a chunk at a time: PositionArrays of up to `chunk`
    moments each, in order, so that only one chunk's arrays are held at once.  moments: an
    array of Julian days (with scale="ut" or "tt"), of datetime64 values, or a sequence of
    moments as positions takes them; the rest as for positions (fields= and bodies= among them).
    ValueError for a chunk below 1; each chunk's moments are checked as positions checks them."""
    if isinstance(chunk, bool) or not isinstance(chunk, int) or chunk < 1:
        raise ValueError(f"chunk={chunk!r}: a whole number from 1")
    if not isinstance(moments, _np.ndarray):
        moments = _np.asarray(moments) if hasattr(moments, "__array__") else list(moments)
    for start in range(0, len(moments), chunk):
        yield positions(moments[start:start + chunk], scale=scale, **options)


def longitude_speed(body, when=None, *, ut=None, tt=None, scale=None, delta_t=None, offset=0.0,
                    minor_only=False, amend_ceres=False, as_written=False, any_epoch=False,
                    calendar=None):
    """The speed of a body's apparent longitude (Body or name), degrees a day, negative while it
    moves retrograde, at one moment (as for positions): the difference the station search
    uses, so its sign changes where find_events puts a station.  A moment given in UT takes
    the difference over moments spaced in UT, as the tool does (its speeds differ from those
    over moments spaced in TT by a few 1e-5 degrees a day at most).  The offset (and a sidereal
    zodiac) changes it only by the rounding of the longitudes it is formed from, so the tool's
    sidereal speeds are these tropical ones.  Errors as for positions."""
    what, value, in_ut, dt = _moment(when, ut, tt, scale, delta_t, calendar)
    if not isinstance(value, float):
        raise TypeError("longitude_speed() takes one moment")
    _check_epoch(what, value, any_epoch)
    jd_tt, _ = _astrekon.to_tt(value, in_ut, dt, what)
    options = _options(offset, None, minor_only, None, False, amend_ceres, as_written)
    if in_ut:
        return _astrekon.longitude_speed_ut(_astrekon.body_of(body), value, dt, options)
    return _astrekon.longitude_speed(_astrekon.body_of(body), jd_tt, options)


def moon(when=None, *, ut=None, tt=None, scale=None, delta_t=None, offset=0.0, true_node=False,
         as_written=False, any_epoch=False, calendar=None):
    """The Moon alone for one moment (a Moon): longitude (degrees, double precision), latitude
    (degrees), distance (kilometres) and node (degrees), the offset added to the longitude and
    the node.  The moment, the options and the errors as for positions."""
    what, value, in_ut, dt = _moment(when, ut, tt, scale, delta_t, calendar)
    if not isinstance(value, float):
        raise TypeError("moon() takes one moment; positions() takes many")
    _check_epoch(what, value, any_epoch)
    options = _options(offset, None, False, None, true_node, False, as_written)
    jd_tt, _ = _astrekon.to_tt(value, in_ut, dt, what)
    return _astrekon.compute_moon(jd_tt, options)
