"""Places by name from the atlas (the tool's --at Berlin), and local times in their zones."""

import datetime as _datetime
import os as _os
from typing import List, NamedTuple, Optional

from . import _astrekon

_EPOCH = _datetime.datetime(1970, 1, 1)


def _atlas_path():
    """The atlas file: ASTREKON_ATLAS, else the one beside the package's module."""
    path = _os.environ.get("ASTREKON_ATLAS")
    return path or _os.path.join(_os.path.dirname(__file__), "places.bin")


class AtlasPlace(NamedTuple):
    """A place of the atlas: its name as GeoNames writes it, its country (ISO 3166-1 alpha-2),
    first-level region (GeoNames' code), population, latitude and longitude (degrees, north and
    east positive) and IANA time zone."""
    name: str
    country: str
    region: str
    population: int
    latitude: float
    longitude: float
    zone: str

    @property
    def label(self) -> str:
        """"Berlin, DE-16", as the tool names it."""
        return f"{self.name}, {self.country}" + (f"-{self.region}" if self.region else "")

    def local(self, year: int, month: int, day: int, hour: int = 0, minute: int = 0,
              second: int = 0, fold: Optional[int] = None) -> _datetime.datetime:
        """The moment of a wall-clock time at the place, as an aware datetime whose offset is
        the zone's then (with its abbreviation as the zone's name), which every function of the
        package takes: astrekon.chart(berlin.local(1987, 6, 14, 14, 30), berlin.latitude, ...).
        The zone's closing rule holds after its last listed change, so 2100 has summer time.  A
        time that a change of offset skips or gives twice raises ValueError unless fold says
        which offset to take (0: the one before the change, 1: the one after it)."""
        if fold not in (None, 0, 1):
            raise ValueError("fold must be None, 0 or 1")
        wall = _datetime.datetime(year, month, day, hour, minute, second)
        local = (wall - _EPOCH) // _datetime.timedelta(seconds=1)
        try:
            _, offset, abbreviation, _ = _astrekon.zone_local(self.zone, local, fold)
        except ValueError as error:
            raise ValueError(f"{wall.isoformat()} {error}") from None
        zone = _datetime.timezone(_datetime.timedelta(seconds=offset), abbreviation)
        return wall.replace(tzinfo=zone)


for _field, _doc in (("name", "The place's name, as GeoNames writes it."),
                     ("country", "Its country, ISO 3166-1 alpha-2."),
                     ("region", "Its first-level region, GeoNames' code."),
                     ("population", "Its population."),
                     ("latitude", "Latitude, degrees north."),
                     ("longitude", "Longitude, degrees east."),
                     ("zone", 'Its IANA time zone, "Europe/Berlin".')):
    getattr(AtlasPlace, _field).__doc__ = _doc


def place(query: str) -> AtlasPlace:
    """The one place a name gives, as --at takes it: "Berlin", "zurich", "Paris, FR",
    "Springfield, US-IL", "Springfield, Illinois".  A name that several places bear gives the
    most populous only when it has ten times the people of the next; otherwise, and for an
    unknown, empty, over-long or binary name, ValueError says why (listing the candidates, or
    the names it may have meant)."""
    if not isinstance(query, str):
        raise TypeError("a place's name is a str")
    return AtlasPlace(*_astrekon.atlas_place(_atlas_path(), query))


def places(name: str) -> List[AtlasPlace]:
    """Every place of a name (case and accents do not count), the most populous first."""
    if not isinstance(name, str):
        raise TypeError("a place's name is a str")
    return [AtlasPlace(*p) for p in _astrekon.atlas_places(_atlas_path(), name)]
