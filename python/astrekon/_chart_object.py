"""The chart of a moment, as one object: its bodies (sign, degree in sign, house, speed,
retrograde), angles, cusps and aspects; its wheel as SVG through the tool's own writer; and the
transits to it and returns of its bodies over a span of time."""

import collections as _collections
import math as _math
import os as _os

import numpy as _np

from . import _astrekon
from ._aspects import _aspect_indexes, _orbs
from ._checks import _MAX_OFFSET, _body_indexes, _flag, _member, _options, _real, _sidereal
from ._enums import Ayanamsa, Body, ChartPoint, HouseSystem, Sign
from ._moments import Time

_PACKAGE = "astrekon"  # where the named tuples are found again when unpickled
_MINUTE = 1.0 / 1440.0  # days: the angles' speeds are taken over a minute either side

Place = _collections.namedtuple("Place", ("latitude", "longitude", "name", "zone"),
                                defaults=(None, None), module=_PACKAGE)
Place.__doc__ = """A place on the Earth: geodetic latitude (degrees north, -90..90) and
longitude (degrees east, -180..180), with a name and a time-zone name ("Europe/Berlin") where
known, else None."""
Place.to_dict = Place._asdict
Place.latitude.__doc__ = "Geodetic latitude, degrees north."
Place.longitude.__doc__ = "Longitude, degrees east."
Place.name.__doc__ = "The place's name, or None."
Place.zone.__doc__ = 'The time zone\'s name ("Europe/Berlin"), or None.'

ChartBody = _collections.namedtuple(
    "ChartBody", ("body", "longitude", "latitude", "speed", "retrograde", "sign",
                  "degree_in_sign", "house"), module=_PACKAGE)
ChartBody.__doc__ = """A body of a chart: body (a Body), longitude (degrees 0..360, in the
chart's zodiac), latitude (degrees; None where the engine gives none), speed (degrees a day, the
tool's speed: negative while retrograde), retrograde, sign (a Sign; sign.name is its name),
degree_in_sign (0 <= x < 30) and house (1..12; None for a chart without houses)."""


def _chart_body_dict(self):
    """The body's fields as a dict, the body and the sign by their names."""
    out = self._asdict()
    out["body"], out["sign"] = self.body.name, self.sign.name
    return out


for _field, _doc in (("body", "The body, a Body."),
                     ("longitude", "Longitude in the chart's zodiac, degrees 0..360."),
                     ("latitude", "Ecliptic latitude, degrees; None where the engine gives none."),
                     ("speed", "Speed in longitude, degrees a day, negative while retrograde."),
                     ("retrograde", "True while the body moves retrograde."),
                     ("sign", "The sign of the longitude, a Sign."),
                     ("degree_in_sign", "Degrees past the start of the sign, 0 <= x < 30."),
                     ("house", "The house, 1..12; None for a chart without houses.")):
    getattr(ChartBody, _field).__doc__ = _doc
ChartBody.to_dict = _chart_body_dict
ChartBody.name = property(lambda self: self.body.name, doc="The body's name.")


def _place_of(place, latitude, longitude):
    """A Place from place= (a Place, a (latitude, longitude) pair, an object with latitude and
    longitude attributes such as the atlas's AtlasPlace, or a name astrekon.place finds) or
    from latitude=/longitude=; None when neither is given."""
    if place is None:
        if latitude is None and longitude is None:
            return None
        if latitude is None or longitude is None:
            raise TypeError("give both latitude= and longitude=, or place=")
        place = (latitude, longitude)
    elif latitude is not None or longitude is not None:
        raise TypeError("give place= or latitude= and longitude=, not both")
    if isinstance(place, str):
        from ._places import place as atlas_place
        place = atlas_place(place)
    if isinstance(place, tuple) and not hasattr(place, "latitude"):
        if len(place) != 2:
            raise TypeError("a place is (latitude, longitude) in degrees")
        lat, lon, name, zone = place[0], place[1], None, None
    else:
        lat, lon = place.latitude, place.longitude
        name, zone = getattr(place, "name", None), getattr(place, "zone", None)
    return Place(_real("latitude", lat, 90.0), _real("longitude", lon, 180.0), name, zone)


def _zodiac(zodiac, offset):
    """(label, ayanamsa index or -1, offset) of zodiac= "tropical" or an Ayanamsa or its name."""
    if zodiac is None or (isinstance(zodiac, str) and zodiac.lower() == "tropical"):
        return "tropical", -1, _real("offset", offset, _MAX_OFFSET)
    index = _sidereal(zodiac, offset)
    return Ayanamsa(index).name, index, 0.0


class Chart:
    """The chart of one moment, made by astrekon.chart(): time (a Time), place (a Place, or None
    for a chart without houses), zodiac ("tropical" or the Ayanamsa's name), offset (degrees
    added to every longitude: the negated true ayanamsa in a sidereal zodiac), houses (the
    HouseChart: status, system, sidereal times, armc, angles, cusps; None without a place),
    bodies (a tuple of ChartBody, in body order), angles and cusps (None without houses) and
    aspects (ChartAspect among the bodies and the angles, every pair's closest within its orb).
    chart["Mars"] is a body's ChartBody.  Immutable, picklable and compared by value."""

    __slots__ = {
        "time": "The moment, a Time.",
        "place": "Where, a Place; None for a chart without houses.",
        "zodiac": '"tropical", or the name of the sidereal zodiac\'s Ayanamsa.',
        "offset": "Degrees added to every longitude (the negated true ayanamsa in a sidereal "
                  "zodiac).",
        "houses": "The houses, a HouseChart; None without a place.",
        "bodies": "The bodies, a tuple of ChartBody in body order.",
        "aspects": "The aspects among the bodies and the angles, a tuple of ChartAspect.",
        "_options": "The bodies asked for and whether the tables are the written ones.",
        "_aspect_options": "The aspects asked for and their orbs."}

    def __init__(self, *state):
        for name, value in zip(tuple(self.__slots__), state):
            object.__setattr__(self, name, value)

    def __setattr__(self, name, value):
        raise AttributeError("a Chart is immutable")

    def __reduce__(self):
        return (Chart, tuple(getattr(self, name) for name in tuple(self.__slots__)))

    def _key(self):
        return tuple(getattr(self, name) for name in tuple(self.__slots__))

    def __eq__(self, other):
        return self._key() == other._key() if isinstance(other, Chart) else NotImplemented

    def __hash__(self):
        return hash((self.time, self.bodies))

    def __repr__(self):
        where = f" at {_place_text(self.place)}" if self.place else ""
        return f"Chart({self.time.iso()} UT{where}, {self.zodiac}, {len(self.bodies)} bodies)"

    def __getitem__(self, key):
        index = _astrekon.body_of(key)
        for body in self.bodies:
            if body.body == index:
                return body
        raise KeyError(f"{Body(index).name} is not in the chart")

    def __iter__(self):
        return iter(self.bodies)

    def __len__(self):
        return len(self.bodies)

    @property
    def angles(self):
        """The angles (an Angles, degrees), or None without a place or at a pole."""
        return None if self.houses is None else self.houses.angles

    @property
    def cusps(self):
        """The twelve house cusps (degrees), or None where the chart has no houses."""
        return None if self.houses is None else self.houses.cusps

    def house_of(self, longitude):
        """The house a longitude (degrees, in the chart's zodiac) falls in, a HousePosition;
        ValueError for a chart without houses."""
        if self.houses is None:
            raise ValueError("a chart without a place has no houses")
        return self.houses.house_of(longitude)

    def to_dict(self):
        """The chart as a dict of plain values (for JSON): time, place, zodiac, offset, houses,
        bodies (by name), angles, cusps and aspects."""
        return {"time": self.time.to_dict(),
                "place": None if self.place is None else self.place._asdict(),
                "zodiac": self.zodiac, "offset": self.offset,
                "houses": None if self.houses is None else self.houses.system.name,
                "bodies": {b.body.name: b.to_dict() for b in self.bodies},
                "angles": None if self.angles is None else self.angles.to_dict(),
                "cusps": None if self.cusps is None else list(self.cusps),
                "aspects": [a.to_dict() for a in self.aspects]}

    def svg(self, *, transits=None):
        """The chart wheel as an SVG document (text), drawn by the tool's own writer as
        `astrekon chart` draws it: the zodiac, the houses and angles, the bodies and the aspect
        lines among them and the angles; with transits= (a moment, as for positions), the
        bodies of that moment in a ring outside and the aspects from the chart's points to them
        (within the transits' orbs, those of `astrekon chart --transits` given in `astrekon
        help chart` under --orb, unless orbs= gave the chart its own)."""
        title = [self._heading()]
        if self.place is None:
            title.append("No place: no houses, the first point of Aries at the left")
        title.append(f"Moment: {_moment_text(self.time)}")
        if self.cusps is not None:
            title.append(f"Place: {_place_text(self.place)}, houses: "
                         f"{self.houses.system.name.capitalize()}"
                         + (" (the fallback)" if self.houses.fallback_used else ""))
        title.append(self._zodiac_line())
        outer = []
        if transits is not None:
            other = chart(transits, zodiac=self.zodiac, bodies=[b.body for b in self.bodies],
                          as_written=self._options[1], any_epoch=True)
            if self.time.extrapolated or other.time.extrapolated:
                title.append("Extrapolated: outside the years the positions are good for")
            title.append(f"Outer ring: the bodies at {_moment_text(other.time)}")
            outer = _ring(other.bodies)
        houses = None
        if self.cusps is not None:
            houses = (tuple(self.cusps), self.angles.ascendant, self.angles.midheaven)
        options = _astrekon.AspectOptions(*map(list, self._aspect_options))
        return _astrekon.wheel_svg(title, _ring(self.bodies), outer, houses, options)

    def save(self, path, **options):
        """Writes svg(**options) to a file, whole or not at all (a temporary file beside it,
        renamed over it); OSError as the system gives it."""
        text = self.svg(**options)
        path = _os.fspath(path)
        temporary = f"{path}.{_os.getpid()}.tmp"
        try:
            with open(temporary, "w", encoding="utf-8") as out:
                out.write(text)
            _os.replace(temporary, path)
        except BaseException:
            if _os.path.exists(temporary):
                _os.remove(temporary)
            raise

    def transits(self, start, end, *, bodies=None, aspects=None, threads=None,
                 any_epoch=False):
        """The moments from start to end (as for find_transits) at which a moving body forms
        an aspect exactly with a point of this chart (its bodies, and its Ascendant and
        Midheaven when it has houses), in the chart's zodiac: a list of AspectEvent (each with
        .time, a UTC datetime, and .time_at(zone)).  bodies: the moving bodies (all by
        default); aspects as for chart_aspects."""
        from ._events import find_transits
        natal = [(b.body, self._tropical(b.longitude)) for b in self.bodies]
        if self.angles is not None:
            natal += [(ChartPoint.Ascendant, self._tropical(self.angles.ascendant)),
                      (ChartPoint.Midheaven, self._tropical(self.angles.midheaven))]
        return find_transits(start, end, natal, bodies=bodies, aspects=aspects,
                             threads=threads, any_epoch=any_epoch, **self._zodiac_options())

    def returns(self, body, start, end, *, any_epoch=False):
        """The returns of one of the chart's bodies (Body or name), or of one of the Moon's
        points at the chart's moment (ChartPoint.MeanNode, Lilith, ... or "mean_node"), from
        start to end: each moment its longitude comes back to the chart's, a list of
        AspectEvent."""
        from ._events import _returning, find_returns
        zodiac = self._zodiac_options()
        index, point = _returning(body)
        if point is None:
            natal = self._tropical(self[index].longitude)
        else:  # the point at the chart's moment, from the chart's tables and offset
            options = _options(zodiac["offset"], None, False, None, False, False,
                               zodiac["as_written"])
            natal = _astrekon.lunar_point_longitude(self.time.jd_tt, point, options)
        return find_returns(start, end, body, natal, any_epoch=any_epoch, **zodiac)

    def local(self, event):
        """The moment of an event, an aspect event or a Time as an aware datetime in the zone of
        the chart's place (UTC where the place has no zone, or there is no place)."""
        moment = event.time if hasattr(event, "time") else event.datetime
        zone = None if self.place is None else self.place.zone
        if zone is None:
            return moment
        import zoneinfo
        return moment.astimezone(zoneinfo.ZoneInfo(zone))

    def _zodiac_options(self):
        """The searches' options: the chart's offset in the tropical zodiac.  The searches take
        one offset for their whole span, so a sidereal chart's transits and returns are found
        in the tropical zodiac to its points' tropical longitudes (the chart's less its
        offset), as the ayanamsa of the chart's moment places them."""
        return {"offset": self.offset if self.zodiac == "tropical" else 0.0,
                "as_written": self._options[1]}

    def _tropical(self, longitude):
        """A longitude of the chart in the tropical zodiac (with the tropical offset, if any)."""
        return longitude if self.zodiac == "tropical" else (longitude - self.offset) % 360.0

    def _heading(self):
        where = "" if self.place is None else f" at {_place_text(self.place)}"
        return f"Chart of {_moment_text(self.time)}{where}"

    def _zodiac_line(self):
        ephemeris = "as written" if self._options[1] else "refitted"
        if self.zodiac == "tropical":
            zodiac = "Zodiac: tropical"
            if self.offset:
                zodiac += f", offset {self.offset:g} degrees"
        else:
            zodiac = (f"Zodiac: sidereal, {self.zodiac.lower()} (ayanamsa {-self.offset:.4f} "
                      f"degrees)")
        return f"{zodiac}; Ephemeris: {ephemeris}"


def _house_field(name):
    """A property of the chart's houses' field `name`, as the older chart (the HouseChart) had
    it; AttributeError for a chart without a place."""
    def get(self):
        if self.houses is None:
            raise AttributeError(f"{name}: a chart without a place has no houses")
        return getattr(self.houses, name)
    return property(get, doc=f"The houses' {name} (see HouseChart); AttributeError without a "
                             f"place.")


for _name in ("status", "system", "fallback_used", "latitude", "longitude", "jd_ut", "jd_tt",
              "greenwich", "local_sidereal_time", "armc", "obliquity"):
    setattr(Chart, _name, _house_field(_name))


def _moment_text(time):
    """A moment as the tool's titles write it: the date and the time to the minute (to the
    second where it has seconds), in UT."""
    text = time.iso().replace("T", " ")
    return (text[:-3] if text.endswith(":00") else text) + " UT"


def _place_text(place):
    """A place as the tool writes it: 52.5200N 13.4050E."""
    return (f"{abs(place.latitude):.4f}{'S' if place.latitude < 0 else 'N'} "
            f"{abs(place.longitude):.4f}{'W' if place.longitude < 0 else 'E'}")


def _motions(bodies):
    """The (point, longitude, speed) of chart bodies, as the aspects take them."""
    return [(int(b.body), b.longitude, b.speed) for b in bodies]


def _ring(bodies):
    """The (body, longitude, retrograde, speed) of chart bodies, as the wheel takes them."""
    return [(int(b.body), b.longitude, b.retrograde, b.speed) for b in bodies]


def chart(when=None, place=None, *, latitude=None, longitude=None, houses="placidus",
          fallback=None, zodiac="tropical", offset=0.0, bodies=None, aspects=None, orbs=None,
          luminary_orbs=None, as_written=False, any_epoch=False, calendar=None, ut=None,
          tt=None, scale=None, delta_t=None, system=None):
    """The chart of one moment: a Chart.  when: a Time, or a moment as positions takes it (also
    ut=, tt=, scale=, delta_t=, calendar=).  place: a Place, a (latitude, longitude) pair in
    degrees, or a name the atlas knows (or latitude= and longitude=); without one the chart has
    no houses.  houses: the house system (a HouseSystem or its name, "placidus", "koch",
    "whole-sign", ...; system= is the older name), fallback: the system used where it has no
    answer (at high latitudes).  zodiac: "tropical" (with offset= degrees, if any) or an
    Ayanamsa or its name for a sidereal zodiac, as the tool's --sidereal.  bodies: the bodies
    (all by default); aspects, orbs and luminary_orbs as for chart_aspects; as_written,
    any_epoch as for positions.  Errors: ValueError for a moment or place out of its bounds or
    a house system without an answer at the place and no fallback; KeyError for an unknown
    name; TypeError for an argument of the wrong kind."""
    if system is not None:
        houses = system
    time = when if isinstance(when, Time) else Time(
        *(() if when is None else (when,)), **_time_keywords(ut, tt, scale, delta_t, calendar))
    if not _flag("any_epoch", any_epoch) and time.extrapolated:
        from ._moments import _check_epoch
        _check_epoch("when", time.jd_ut, False)
    where = _place_of(place, latitude, longitude)
    label, ayanamsa, offset = _zodiac(zodiac, offset)
    options = _options(offset, None, False, bodies, False, False, as_written)
    # The speeds as the tool gives them: with the tropical zodiac's offset, without the
    # sidereal one (which changes them only by the rounding of the longitudes).
    if time.scale == "ut":
        speeds = _astrekon.longitude_speeds_ut(time.jd_ut, time.delta_t, options)
    else:
        speeds = _astrekon.longitude_speeds(time.jd_tt, options)
    if ayanamsa >= 0:  # each moment's negated true ayanamsa, in single precision as the tool's
        offset = float(_np.float32(-_astrekon.true_ayanamsa(ayanamsa, time.jd_tt)))
        options = _options(offset, None, False, bodies, False, False, as_written)
    p = _astrekon.compute(time.jd_tt, False, _math.nan, options, -1, True, "when")
    house_chart = None
    if where is not None:
        system = _member("house system", houses, HouseSystem, _astrekon.house_system_named)
        if fallback is not None:
            fallback = _member("house system", fallback, HouseSystem,
                               _astrekon.house_system_named)
        house_chart = _houses_at(time.jd_ut, time.jd_tt, where, system, fallback, offset)
    if house_chart is not None and house_chart.status.name != "Ok":
        with_cusps = None  # no houses at the place (at a pole, or beyond the system's reach)
    else:
        with_cusps = house_chart
    rows = []
    for b in p:
        house = None if with_cusps is None else with_cusps.house_of(b.longitude).house
        rows.append(ChartBody(b.body, b.longitude, b.latitude, speeds[int(b.body)],
                              b.retrograde, Sign(b.sign), b.degree_in_sign, house))
    wanted = _aspect_indexes(aspects)
    aspect_table = (tuple(wanted), tuple(_orbs("orbs", orbs)),
                    tuple(_orbs("luminary_orbs", luminary_orbs)))
    aspect_options = _astrekon.AspectOptions(*map(list, aspect_table))
    points = _motions(rows)
    if house_chart is not None and house_chart.angles is not None:
        before, after = (_houses_at(time.jd_ut + d, time.jd_tt + d, where, house_chart.system,
                                    None, offset) for d in (-_MINUTE, _MINUTE))
        for name, point in (("ascendant", ChartPoint.Ascendant),
                            ("midheaven", ChartPoint.Midheaven)):
            moved = (getattr(after.angles, name) - getattr(before.angles, name) + 180.0) % 360.0
            points.append((int(point), getattr(house_chart.angles, name),
                           (moved - 180.0) / (2.0 * _MINUTE)))
    found = tuple(_astrekon.aspects_among(points, aspect_options))
    return Chart(time, where, label, offset, house_chart, tuple(rows), found,
                 (tuple(_body_indexes(bodies)), bool(as_written)), aspect_table)


def _time_keywords(ut, tt, scale, delta_t, calendar):
    """Time()'s arguments from the older keywords: a Julian day by ut= or tt=."""
    if ut is not None or tt is not None:
        if ut is not None and tt is not None:
            raise TypeError("give one moment")
        return {"when": ut if ut is not None else tt, "scale": "ut" if ut is not None else "tt",
                "delta_t": delta_t}
    return {"scale": scale, "delta_t": delta_t, "calendar": calendar}


def _houses_at(jd_ut, jd_tt, place, system, fallback, offset):
    """The HouseChart of a moment at a place (its status says whether it has houses)."""
    return _astrekon.compute_chart(jd_ut, jd_tt, place.latitude, place.longitude, system,
                                   fallback, offset)
