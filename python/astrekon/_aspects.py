"""Aspects: the table of their definitions, the aspects among the bodies of one moment or among
points of one's own, and the bodies' motions they are judged by."""

import collections as _collections
import numbers as _numbers
from collections.abc import Mapping as _Mapping

from . import _astrekon
from ._checks import _member, _options, _real
from ._enums import Aspect, Body, ChartPoint
from ._moments import _one_moment

_PACKAGE = "astrekon"  # where the named tuples are found again when unpickled
_definitions = _astrekon.aspect_definitions()


_MAX_ORB = 15.0  # degrees, the largest orb the library takes


AspectDefinition = _collections.namedtuple(
    "AspectDefinition", ("aspect", "name", "symbol", "angle", "orb", "luminary_orb", "colour"),
    module=_PACKAGE)
AspectDefinition.__doc__ = """An aspect's row of the table: aspect, name, symbol, angle, orb and
luminary_orb (degrees: the default orbs between two planets and with the Sun or the Moon) and
colour."""
for _field, _doc in (("aspect", "The aspect, an Aspect."), ("name", 'Its name, "trine" and so on.'),
                     ("symbol", "Its symbol."), ("angle", "Its angle, degrees."),
                     ("orb", "The default orb between two planets, degrees."),
                     ("luminary_orb", "The default orb with the Sun or the Moon, degrees."),
                     ("colour", "The colour the wheel draws it in, an SVG colour.")):
    getattr(AspectDefinition, _field).__doc__ = _doc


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
    """Orbs by aspect index, -1 (the definition's) where not given: orbs is None, one number
    of degrees for every aspect, or a mapping from aspects (members or names) to degrees."""
    out = [-1.0] * len(Aspect)
    if orbs is None:
        orbs = {}
    elif isinstance(orbs, _numbers.Real) and not isinstance(orbs, bool):
        orbs = {aspect: orbs for aspect in Aspect}
    elif not isinstance(orbs, _Mapping):
        raise TypeError(f"{name}: degrees, or a mapping from aspects to degrees, not "
                        f"{type(orbs).__name__}")
    for aspect, orb in orbs.items():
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
                                      module=_PACKAGE)
PointMotion.__doc__ = """A point of a chart (a ChartPoint) with its longitude (degrees) and its
speed (degrees a day, negative while retrograde)."""
PointMotion.point.__doc__ = "The point, a ChartPoint."
PointMotion.longitude.__doc__ = "Its longitude, degrees."
PointMotion.speed.__doc__ = "Its speed, degrees a day, negative while retrograde."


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
        named = _astrekon.chart_point_named(value)  # the tool's keys: "mean_node", "lilith"
        if named is not None:
            return named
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
