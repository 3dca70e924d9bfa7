"""The checks of the arguments every function shares: real numbers within bounds, flags, body
lists, thread counts and enum members by name, and the engine's options made from them."""

import math as _math
import numbers as _numbers
import os as _os

import numpy as _np

from . import _astrekon
from ._enums import Ayanamsa, Body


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


def _threads(threads):
    if threads is None:
        return _os.cpu_count() or 1
    if isinstance(threads, _BOOLS) or not isinstance(threads, _numbers.Integral) or threads < 1:
        raise ValueError(f"threads={threads!r}: a whole number from 1")
    return int(threads)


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


def _sidereal(sidereal, offset):
    """The ayanamsa index of a sidereal zodiac (an Ayanamsa or its name), -1 for none; the
    tropical zodiac's offset and a sidereal one exclude each other, as in the tool."""
    if sidereal is None:
        return -1
    if offset != 0.0:
        raise ValueError("sidereal= and offset= exclude each other")
    return _member("ayanamsa", sidereal, Ayanamsa, _astrekon.ayanamsa_named)
