"""Searches over a span of time: the bodies' events, the exact aspects between moving bodies,
transits to a natal chart and a body's returns."""

from collections.abc import Mapping as _Mapping

from . import _astrekon
from ._aspects import _aspect_indexes, _point
from ._checks import _MAX_OFFSET, _options, _real, _threads
from ._enums import ChartPoint
from ._moments import _span


def find_events(start, end, *, scale=None, delta_t=None, bodies=None, offset=0.0,
                minor_only=False, amend_ceres=False, as_written=False, threads=None,
                any_epoch=False):
    """The events from start to end (both included, moments as for positions(when)): every
    body's ingresses, the stations of Mercury to Pluto, Chiron and the asteroids, and the Moon's
    node crossings and phases, as a list of Event in order of time, each with jd_tt, jd_ut (from
    the model's ΔT, as the tool shows it), body, kind
    (an EventKind), longitude (degrees), sign, retrograde and in_fitted_range.  bodies, offset,
    minor_only, amend_ceres and as_written as for positions; threads: the years of the span are
    searched on that many (default: every core), the same events as on one.  any_epoch: a span
    reaching outside the years 0..2999 is searched (otherwise ValueError).  Each event's time is
    its moment as a UTC datetime, time_at(zone) in a zone."""
    bounds = _span(start, end, scale, delta_t, any_epoch)
    options = _options(offset, None, minor_only, bodies, False, amend_ceres, as_written)
    return _astrekon.find_events(bounds[0], bounds[1], options, _threads(threads))


def find_aspect_events(start, end, *, scale=None, delta_t=None, bodies=None, offset=0.0,
                       minor_only=False, amend_ceres=False, as_written=False, aspects=None,
                       threads=None, any_epoch=False):
    """The moments from start to end (as for find_events) at which two of the bodies form an
    aspect exactly, to a second: a list of AspectEvent in order of time (body, other, aspect,
    jd_tt, longitude, other_longitude, retrograde, other_retrograde, in_fitted_range).  aspects
    as for chart_aspects; threads: the pairs are searched on that many (default: every core)."""
    bounds = _span(start, end, scale, delta_t, any_epoch)
    options = _options(offset, None, minor_only, bodies, False, amend_ceres, as_written)
    return _astrekon.find_aspect_events(bounds[0], bounds[1], options, _aspect_indexes(aspects),
                                        _threads(threads))


def _natal_points(natal):
    """(point, longitude) pairs from a Positions, a HouseChart (its angles), a mapping from
    points (ChartPoint, Body or name) to longitudes, or a sequence of such pairs."""
    if isinstance(natal, _astrekon.Positions):
        return [(int(b.body), b.longitude) for b in natal]
    if isinstance(natal, _astrekon.HouseChart):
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
                  threads=None, any_epoch=False):
    """The moments from start to end at which a moving body forms an aspect exactly with a
    point of a natal chart, every pass: a list of AspectEvent (natal True, other the natal
    point).  natal: a Positions (its bodies), a HouseChart (its ascendant and midheaven; a
    Chart's own transits() takes its bodies and angles), a mapping
    from points (ChartPoint, Body or name) to longitudes in degrees, or (point, longitude)
    pairs.  The rest as for find_aspect_events."""
    bounds = _span(start, end, scale, delta_t, any_epoch)
    options = _options(offset, None, minor_only, bodies, False, amend_ceres, as_written)
    return _astrekon.find_transits(bounds[0], bounds[1], options, _natal_points(natal),
                                   _aspect_indexes(aspects), _threads(threads))


def _returning(body):
    """(body index, None) for a body, or (None, point index) for one of the Moon's points (a
    ChartPoint or a name such as "mean_node"); ValueError for a lot or an angle."""
    if isinstance(body, str) and _astrekon.chart_point_named(body) is None:
        return _astrekon.body_of(body), None  # KeyError naming the bodies
    point = _point(body, "body")
    if point <= int(ChartPoint.Vesta):
        return point, None
    if point in (int(ChartPoint.Ascendant), int(ChartPoint.Midheaven), int(ChartPoint.Fortune),
                 int(ChartPoint.Spirit)):
        raise ValueError(f"{ChartPoint(point).name}: a lot or an angle turns with the sky and "
                         f"comes back every day")
    return None, point


def find_returns(start, end, body, natal_longitude, *, scale=None, delta_t=None, offset=0.0,
                 amend_ceres=False, as_written=False, any_epoch=False):
    """The returns of a body (Body or name) or of one of the Moon's points (ChartPoint.MeanNode,
    TrueNode, MeanSouthNode, TrueSouthNode, Lilith, TrueLilith, or the tool's names such as
    "mean_node") from start to end: each moment its longitude comes back to natal_longitude
    (degrees), as a list of AspectEvent (conjunctions with its natal point; event.point is the
    returning point).  The true node and the osculating apogee swing to and fro: each pass is
    listed.  ValueError for a lot or an angle, which comes back every day."""
    bounds = _span(start, end, scale, delta_t, any_epoch)
    options = _options(offset, None, False, None, False, amend_ceres, as_written)
    natal = _real("natal_longitude", natal_longitude, _MAX_OFFSET)
    index, point = _returning(body)
    if point is not None:
        return _astrekon.find_point_returns(bounds[0], bounds[1], point, natal, options)
    return _astrekon.find_returns(bounds[0], bounds[1], index, natal, options)
