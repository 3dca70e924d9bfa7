"""Charts made from charts: the synastry of two persons' charts, their midpoint composite, the
secondary progressions and solar-arc directions of a natal chart (its chart at a moment of life
and the exact aspects of its moving points to it over a span of life), and Gauquelin's 36
sectors of a chart.  The same answers as the tool's synastry, composite, progressed, directed
and sectors subcommands."""

import collections as _collections

from . import _astrekon
from ._aspects import _aspect_indexes, _orbs
from ._checks import _flag, _member, _threads
from ._enums import ChartPoint, HouseSystem
from ._moments import Time, _span

_PACKAGE = "astrekon"  # where the named tuples are found again when unpickled


def _value_type(name, fields, doc, field_docs, to_dict):
    """A named tuple of the package: immutable, compared by value, picklable, with to_dict()."""
    cls = _collections.namedtuple(name, fields, module=_PACKAGE)
    cls.__doc__ = doc
    for field, field_doc in zip(fields, field_docs):
        getattr(cls, field).__doc__ = field_doc
    to_dict.__doc__ = f"The {name}'s fields as a dict of plain values (for JSON)."
    cls.to_dict = to_dict
    return cls


def _point_dict(self):
    out = self._asdict()
    out["point"] = self.point.name
    return out


PointHouse = _value_type(
    "PointHouse", ("point", "longitude", "house"),
    """A point of one chart placed in another's houses: point (a ChartPoint), longitude
(degrees, in the charts' zodiac) and house (1..12 of the other chart's houses).""",
    ("The point, a ChartPoint.", "Its longitude, degrees 0..360.",
     "The house of the other chart it falls in, 1..12."), _point_dict)


def _synastry_dict(self):
    return {"aspects": [a.to_dict() for a in self.aspects],
            "a_in_b": [p.to_dict() for p in self.a_in_b],
            "b_in_a": [p.to_dict() for p in self.b_in_a]}


Synastry = _value_type(
    "Synastry", ("aspects", "a_in_b", "b_in_a"),
    """The synastry of two charts A and B: aspects (a tuple of ChartAspect, first A's point,
second B's, every pair's closest aspect within its orb), a_in_b (A's bodies in B's houses, a
tuple of PointHouse; empty when B has no houses) and b_in_a (B's in A's).""",
    ("The aspects between the charts, ChartAspect with A's point first.",
     "A's bodies in B's houses, PointHouse.", "B's bodies in A's houses, PointHouse."),
    _synastry_dict)


def _composite_point_dict(self):
    out = self._asdict()
    out["point"] = self.point.name
    return out


CompositePoint = _value_type(
    "CompositePoint", ("point", "a_longitude", "b_longitude", "longitude"),
    """A point of a composite chart: point (a ChartPoint), its longitudes in A and in B, and
the composite's (degrees): a body at the midpoint of its two places on the shorter arc, an
angle the composite meridian's.""",
    ("The point, a ChartPoint.", "Its longitude in chart A, degrees.",
     "Its longitude in chart B, degrees.", "The composite's longitude, degrees 0..360."),
    _composite_point_dict)


def _composite_dict(self):
    return {"points": [p.to_dict() for p in self.points],
            "angles": None if self.angles is None else self.angles.to_dict(),
            "cusps": None if self.cusps is None else list(self.cusps)}


Composite = _value_type(
    "Composite", ("points", "angles", "cusps"),
    """The midpoint composite of two charts: points (a tuple of CompositePoint: the bodies both
charts have, and with both places the Ascendant and MC), angles (an Angles, or None unless
both charts have a place) and cusps (twelve longitudes, or None).  The composite MC is the
midpoint of the two MCs; the composite meridian its right ascension on the mean of the two
obliquities; the houses and the Ascendant those of that meridian at the mean latitude.""",
    ("The composite's points, CompositePoint.", "The composite's angles, or None.",
     "The composite's twelve cusps, degrees, or None."), _composite_dict)

MovedPoint = _value_type(
    "MovedPoint", ("point", "natal_longitude", "longitude"),
    """A natal point moved by a time-key: point (a ChartPoint), its natal longitude and where
the time-key puts it (degrees).""",
    ("The point, a ChartPoint.", "Its natal longitude, degrees.",
     "Its progressed or directed longitude, degrees 0..360."), _point_dict)


def _time_key_dict(self):
    return {"key": self.key, "time": self.time.to_dict(),
            "progressed_jd_tt": self.progressed_jd_tt, "arc": self.arc,
            "points": [p.to_dict() for p in self.points]}


TimeKeyChart = _value_type(
    "TimeKeyChart", ("key", "time", "progressed_jd_tt", "arc", "points"),
    """The chart of a moment of life by a time-key: key ("progressed" or "directed"), time (the
moment of life, a Time), progressed_jd_tt (the progressed moment, a day after birth for each
tropical year of life, Julian day TT), arc (degrees: for progressions the arc in right
ascension that moves the angles, for directions the arc added to every natal point) and points
(a tuple of MovedPoint: the bodies, and with a place the Ascendant and MC).""",
    ("\"progressed\" or \"directed\".", "The moment of life, a Time.",
     "The progressed moment, Julian day (TT).", "The arc, degrees.",
     "The moved points, MovedPoint."), _time_key_dict)


def _sectors_dict(self):
    return {"beginnings": list(self.beginnings),
            "points": [dict(point=p.name, longitude=lon, sector=s)
                       for p, lon, s in self.points]}


Sectors = _value_type(
    "Sectors", ("beginnings", "points"),
    """Gauquelin's 36 sectors of a chart: beginnings (36 longitudes, degrees: sector 1 at the
Ascendant, 10 at the MC, 19 at the Descendant, 28 at the IC, going backwards through the
zodiac as the sky turns) and points (a tuple of (ChartPoint, longitude, sector 1..36) for the
chart's bodies); sector_of(longitude) gives any longitude's.""",
    ("The 36 sectors' beginnings, degrees.", "(point, longitude, sector) of the bodies."),
    _sectors_dict)
Sectors.sector_of = lambda self, longitude: _astrekon.sector_of(list(self.beginnings),
                                                                float(longitude))
Sectors.sector_of.__doc__ = """The sector (1..36) a longitude (degrees, in the chart's zodiac)
falls in: from a sector's beginning back to the next one's."""


def _chart_of(value, what):
    """A Chart given as an argument; TypeError otherwise."""
    from ._chart_object import Chart
    if not isinstance(value, Chart):
        raise TypeError(f"{what}: an astrekon.Chart (astrekon.chart(...)), not "
                        f"{type(value).__name__}")
    return value


def _points(chart):
    """(point, longitude, speed) of a chart's bodies and, with angles, its Ascendant and MC
    (speed 0), as the tool's natal charts give them."""
    points = [(int(b.body), b.longitude, b.speed) for b in chart.bodies]
    if chart.angles is not None:
        points += [(int(ChartPoint.Ascendant), chart.angles.ascendant, 0.0),
                   (int(ChartPoint.Midheaven), chart.angles.midheaven, 0.0)]
    return points


def _in_houses(who, whose):
    """who's bodies in whose houses, PointHouse; empty when whose has no houses."""
    if whose.cusps is None:
        return ()
    return tuple(PointHouse(ChartPoint(int(b.body)), b.longitude,
                            whose.house_of(b.longitude).house)
                 for b in who.bodies)


def synastry(a, b, *, aspects=None, orbs=None, luminary_orbs=None):
    """The synastry of two Charts (astrekon.chart(...), in one zodiac): the aspects between A's
    points and B's (their bodies, and with a place their Ascendant and MC), each pair's closest
    within its orb (aspects, orbs and luminary_orbs as for chart_aspects), and each person's
    bodies in the other's houses.  A Synastry; the tool's `astrekon synastry`."""
    a, b = _chart_of(a, "a"), _chart_of(b, "b")
    if a.zodiac != b.zodiac:
        raise ValueError(f"the charts are in two zodiacs ({a.zodiac}, {b.zodiac})")
    options = _astrekon.AspectOptions(_aspect_indexes(aspects), _orbs("orbs", orbs),
                                      _orbs("luminary_orbs", luminary_orbs))
    found = tuple(_astrekon.aspects_between(_points(a), _points(b), options))
    return Synastry(found, _in_houses(a, b), _in_houses(b, a))


def composite(a, b, *, houses="placidus"):
    """The midpoint composite of two Charts: each body both have at the midpoint of its two
    places on the shorter arc (of two opposite places, the one a quarter turn after A's), and
    when both have a place the houses (houses=, a HouseSystem or its name) of the composite
    meridian at the mean of the two latitudes, its MC the midpoint of the two MCs.  A Composite;
    the tool's `astrekon composite`.  ValueError where the system has no answer there."""
    a, b = _chart_of(a, "a"), _chart_of(b, "b")
    if a.zodiac != b.zodiac:
        raise ValueError(f"the charts are in two zodiacs ({a.zodiac}, {b.zodiac})")
    system = _member("house system", houses, HouseSystem, _astrekon.house_system_named)
    angles = cusps = None
    if a.houses is not None and b.houses is not None:
        status, angles, cusps = _astrekon.composite_houses(a.houses, b.houses, system)
        if status.name != "Ok":
            raise ValueError(f"{HouseSystem(system).name} houses: no answer for the composite "
                             f"meridian at the midpoint latitude ({status.name})")
        cusps = tuple(cusps)
    points = []
    others = {b_.body: b_ for b_ in b.bodies}
    for x in a.bodies:
        if x.body in others:
            y = others[x.body].longitude
            points.append(CompositePoint(ChartPoint(int(x.body)), x.longitude, y,
                                         _astrekon.midpoint(x.longitude, y)))
    if angles is not None:
        points.append(CompositePoint(ChartPoint.Ascendant, a.angles.ascendant,
                                     b.angles.ascendant, angles.ascendant))
        points.append(CompositePoint(ChartPoint.Midheaven, a.angles.midheaven,
                                     b.angles.midheaven, angles.midheaven))
    return Composite(tuple(points), angles, cusps)


def _time_key_options(natal):
    """The options of a natal chart's bodies for its time-keys: its bodies and tables, in its
    tropical zodiac (with its offset); ValueError for a sidereal chart."""
    from ._checks import _options
    if natal.zodiac != "tropical":
        raise ValueError("the time-keys are reckoned in the tropical zodiac (as the tool's "
                         "progressed and directed): give a tropical natal chart")
    zodiac = natal._zodiac_options()
    return _options(zodiac["offset"], None, False, list(natal._options[0]), False, False,
                    zodiac["as_written"])


def _natal_points(natal):
    """(point, longitude) of a natal chart's bodies and angles."""
    return [(p, lon) for p, lon, _ in _points(natal)]


def _moment_of_life(when):
    return when if isinstance(when, Time) else Time(when)


def progressed(natal, when, *, naibod=False):
    """The secondary progressions of a natal Chart at a moment of life (a Time, or a moment as
    positions takes it): each body where it stood a day after birth for each tropical year of
    life (365.242190 days), and with a place the Ascendant and MC of the natal meridian moved by
    the solar arc in right ascension (naibod=True: by Naibod's 0.98564733 degrees a year) at the
    natal latitude.  The chart must be tropical (with an offset, if any); ValueError for a
    sidereal one.  A TimeKeyChart; the tool's `astrekon progressed --on`."""
    natal = _chart_of(natal, "natal")
    naibod = _flag("naibod", naibod)
    life = _moment_of_life(when)
    options = _time_key_options(natal)
    moment = _astrekon.progressed_jd(natal.time.jd_tt, life.jd_tt)
    natal_points = dict(_natal_points(natal))
    moved = [MovedPoint(ChartPoint(p), natal_points[p], lon)
             for p, lon, _ in _astrekon.body_motions(moment, options)]
    arc = _astrekon.meridian_arc(natal.time.jd_tt, life.jd_tt, naibod, options)
    if natal.houses is not None:
        angles = _astrekon.progressed_angles(natal.houses, natal.time.jd_tt, life.jd_tt, naibod,
                                             options)
        if angles is not None:
            moved += [MovedPoint(ChartPoint.Ascendant, natal_points[int(ChartPoint.Ascendant)],
                                 angles.ascendant),
                      MovedPoint(ChartPoint.Midheaven, natal_points[int(ChartPoint.Midheaven)],
                                 angles.midheaven)]
    return TimeKeyChart("progressed", life, moment, arc, tuple(moved))


def directed(natal, when, *, naibod=False):
    """The solar-arc directions of a natal Chart at a moment of life: every natal body and
    angle moved forward by the solar arc (the progressed Sun less the natal Sun; naibod=True:
    Naibod's 0.98564733 degrees a year).  A TimeKeyChart; the tool's `astrekon directed --on`."""
    natal = _chart_of(natal, "natal")
    naibod = _flag("naibod", naibod)
    life = _moment_of_life(when)
    options = _time_key_options(natal)
    arc = _astrekon.direction_arc(natal.time.jd_tt, life.jd_tt, naibod, options)
    moved = tuple(MovedPoint(ChartPoint(p), lon, (lon + arc) % 360.0)
                  for p, lon in _natal_points(natal))
    return TimeKeyChart("directed", life, _astrekon.progressed_jd(natal.time.jd_tt, life.jd_tt),
                        arc, moved)


def _find_time_key(key, natal, start, end, aspects, naibod, threads, any_epoch):
    natal = _chart_of(natal, "natal")
    bounds = _span(start, end, None, None, any_epoch)
    houses = natal.houses if natal.angles is not None else None
    return _astrekon.find_time_key_aspects(
        key, _flag("naibod", naibod), natal.time.jd_tt, houses,
        bounds[0], bounds[1], _time_key_options(natal), _natal_points(natal),
        _aspect_indexes(aspects), _threads(threads))


def find_progressed_aspects(natal, start, end, *, aspects=None, naibod=False, threads=None,
                            any_epoch=False):
    """The moments of life from start to end (as for find_transits) at which a progressed
    point forms an exact aspect with a point of the natal Chart (its bodies, and with a place
    its Ascendant and MC): the progressed bodies, and with a place the progressed Ascendant and
    MC (event.point says which; event.body is the Sun for an angle).  A list of AspectEvent in
    order of time; the tool's `astrekon progressed --from --to`."""
    return _find_time_key(0, natal, start, end, aspects, naibod, threads, any_epoch)


def find_directed_aspects(natal, start, end, *, aspects=None, naibod=False, threads=None,
                          any_epoch=False):
    """The moments of life from start to end at which a directed natal point (a body or, with
    a place, the Ascendant or MC; event.point) forms an exact aspect with a natal point.  A
    list of AspectEvent in order of time; the tool's `astrekon directed --from --to`."""
    return _find_time_key(1, natal, start, end, aspects, naibod, threads, any_epoch)


def sectors(chart):
    """Gauquelin's 36 sectors of a Chart with a place, and the sector of each of its bodies: a
    Sectors; the tool's `astrekon sectors`.  ValueError for a chart without a place or inside
    the polar circles, where there are none."""
    chart = _chart_of(chart, "chart")
    if chart.houses is None:
        raise ValueError("a chart without a place has no sectors")
    beginnings = _astrekon.chart_sectors(chart.houses)
    if beginnings is None:
        raise ValueError("no Gauquelin sectors at this place (inside the polar circles some "
                         "degrees never rise or set)")
    beginnings = tuple(beginnings)
    points = tuple((ChartPoint(int(b.body)), b.longitude,
                    _astrekon.sector_of(list(beginnings), b.longitude)) for b in chart.bodies)
    return Sectors(beginnings, points)
