# Types of the astrekon package (see the package's docstring for units and moments).
import datetime
import enum
from collections.abc import Iterator, Mapping, Sequence
from typing import Any, NamedTuple, Optional, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

class Body(enum.IntEnum):
    Sun = 1
    Moon = 2
    Mercury = 3
    Venus = 4
    Mars = 5
    Jupiter = 6
    Saturn = 7
    Uranus = 8
    Neptune = 9
    Pluto = 10
    Chiron = 11
    Ceres = 12
    Pallas = 13
    Juno = 14
    Vesta = 15

class Sign(enum.IntEnum):
    Aries = 0
    Taurus = 1
    Gemini = 2
    Cancer = 3
    Leo = 4
    Virgo = 5
    Libra = 6
    Scorpio = 7
    Sagittarius = 8
    Capricorn = 9
    Aquarius = 10
    Pisces = 11

class EventKind(enum.IntEnum):
    Ingress = 0
    StationRetrograde = 1
    StationDirect = 2
    AscendingNode = 3
    DescendingNode = 4
    NewMoon = 5
    FirstQuarter = 6
    FullMoon = 7
    LastQuarter = 8

class HouseSystem(enum.IntEnum):
    Placidus = 0
    Koch = 1
    Regiomontanus = 2
    Campanus = 3
    Porphyry = 4
    Alcabitius = 5
    Equal = 6
    WholeSign = 7
    Morinus = 8

class ChartStatus(enum.IntEnum):
    Ok = 0
    NoHouses = 1
    Pole = 2
    InvalidArguments = 3

class Ayanamsa(enum.IntEnum):
    Lahiri = 0
    FaganBradley = 1
    Raman = 2
    Krishnamurti = 3

class Aspect(enum.IntEnum):
    Conjunction = 0
    Sextile = 1
    Square = 2
    Trine = 3
    Opposition = 4
    Semisextile = 5
    Semisquare = 6
    Sesquiquadrate = 7
    Quincunx = 8
    Quintile = 9
    Biquintile = 10

class ChartPoint(enum.IntEnum):
    Sun = 1
    Moon = 2
    Mercury = 3
    Venus = 4
    Mars = 5
    Jupiter = 6
    Saturn = 7
    Uranus = 8
    Neptune = 9
    Pluto = 10
    Chiron = 11
    Ceres = 12
    Pallas = 13
    Juno = 14
    Vesta = 15
    Ascendant = 16
    Midheaven = 17

BodyKey = Union[Body, str, int]
AspectKey = Union[Aspect, str]
Aspects = Union[None, str, Aspect, Sequence[AspectKey]]
OneMoment = Union['Time', datetime.datetime, datetime.date, str, float, np.datetime64]
Moments = Union[npt.ArrayLike, Sequence[OneMoment]]

class BodyPosition:
    @property
    def body(self) -> Body: ...
    @property
    def name(self) -> str: ...
    @property
    def computed(self) -> bool: ...
    @property
    def longitude(self) -> float: ...
    @property
    def motion(self) -> float: ...
    @property
    def retrograde(self) -> bool: ...
    @property
    def declination(self) -> Optional[float]: ...
    @property
    def latitude(self) -> Optional[float]: ...
    @property
    def distance(self) -> Optional[float]: ...
    @property
    def right_ascension(self) -> Optional[float]: ...
    @property
    def declination_hundredths(self) -> int: ...
    @property
    def has_declination(self) -> bool: ...
    @property
    def in_fitted_range(self) -> bool: ...
    @property
    def sign(self) -> Optional[Sign]: ...
    @property
    def degree_in_sign(self) -> float: ...
    @property
    def extrapolated(self) -> bool: ...

class Moon:
    @property
    def longitude(self) -> float: ...
    @property
    def latitude(self) -> float: ...
    @property
    def distance(self) -> float: ...
    @property
    def node(self) -> float: ...
    @property
    def true_node(self) -> bool: ...

class Nutation:
    @property
    def longitude(self) -> float: ...
    @property
    def obliquity(self) -> float: ...

class Positions:
    def __len__(self) -> int: ...
    def __iter__(self) -> Iterator[BodyPosition]: ...
    def __getitem__(self, key: BodyKey) -> BodyPosition: ...
    def __contains__(self, key: object) -> bool: ...
    @property
    def bodies(self) -> Tuple[Body, ...]: ...
    @property
    def moon(self) -> Optional[Moon]: ...
    @property
    def nutation(self) -> Nutation: ...
    @property
    def obliquity(self) -> float: ...
    @property
    def sun_geometric_longitude(self) -> float: ...
    @property
    def radius(self) -> float: ...
    @property
    def jd_tt(self) -> float: ...
    @property
    def jd_ut(self) -> Optional[float]: ...
    @property
    def delta_t(self) -> Optional[float]: ...
    @property
    def extrapolated(self) -> bool: ...

class PositionArrays(Mapping[str, np.recarray]):
    def __getitem__(self, key: BodyKey) -> np.recarray: ...
    def __iter__(self) -> Iterator[str]: ...
    def __len__(self) -> int: ...
    @property
    def size(self) -> int: ...
    @property
    def moon(self) -> Optional[np.recarray]: ...
    @property
    def nbytes(self) -> int: ...
    def to_dataframe(self) -> Any: ...
    offset: npt.NDArray[np.float64]
    extrapolated: npt.NDArray[np.bool_]
    jd_tt: npt.NDArray[np.float64]
    jd_ut: npt.NDArray[np.float64]
    delta_t: npt.NDArray[np.float64]
    obliquity: npt.NDArray[np.float64]
    nutation_longitude: npt.NDArray[np.float64]
    nutation_obliquity: npt.NDArray[np.float64]
    sun_geometric_longitude: npt.NDArray[np.float64]
    radius: npt.NDArray[np.float64]

class Event:
    @property
    def jd_tt(self) -> float: ...
    @property
    def jd_ut(self) -> float: ...
    @property
    def body(self) -> Body: ...
    @property
    def kind(self) -> EventKind: ...
    @property
    def longitude(self) -> float: ...
    @property
    def sign(self) -> Sign: ...
    @property
    def retrograde(self) -> bool: ...
    @property
    def in_fitted_range(self) -> bool: ...

class SiderealTime:
    @property
    def mean(self) -> float: ...
    @property
    def apparent(self) -> float: ...
    @property
    def equation_of_the_equinoxes(self) -> float: ...

class Angles:
    @property
    def ascendant(self) -> float: ...
    @property
    def midheaven(self) -> float: ...
    @property
    def descendant(self) -> float: ...
    @property
    def imum_coeli(self) -> float: ...
    @property
    def vertex(self) -> float: ...
    @property
    def antivertex(self) -> float: ...
    @property
    def east_point(self) -> float: ...
    @property
    def ascendant_reversed(self) -> bool: ...

class HousePosition:
    @property
    def house(self) -> int: ...
    @property
    def degrees(self) -> float: ...
    @property
    def fraction(self) -> float: ...

class Chart:
    @property
    def status(self) -> ChartStatus: ...
    @property
    def system(self) -> HouseSystem: ...
    @property
    def fallback_used(self) -> bool: ...
    @property
    def latitude(self) -> float: ...
    @property
    def longitude(self) -> float: ...
    @property
    def jd_ut(self) -> float: ...
    @property
    def jd_tt(self) -> float: ...
    @property
    def greenwich(self) -> SiderealTime: ...
    @property
    def local_sidereal_time(self) -> float: ...
    @property
    def armc(self) -> float: ...
    @property
    def obliquity(self) -> float: ...
    @property
    def offset(self) -> float: ...
    @property
    def angles(self) -> Optional[Angles]: ...
    @property
    def cusps(self) -> Optional[list[float]]: ...
    def house_of(self, longitude: float) -> HousePosition: ...

Calendar = Optional[str]  # "gregorian" (None), "julian" or "auto"
SiderealKey = Union[Ayanamsa, str, None]
FieldNames = Union[None, str, Sequence[str]]
FIELDS: Tuple[str, ...]

@overload
def positions(when: OneMoment = ..., *, ut: Optional[float] = ..., tt: Optional[float] = ...,
              scale: Optional[str] = ..., delta_t: Optional[float] = ..., offset: float = ...,
              obliquity: Optional[float] = ..., minor_only: bool = ..., true_node: bool = ...,
              bodies: Optional[Sequence[BodyKey]] = ..., amend_ceres: bool = ...,
              as_written: bool = ..., sidereal: SiderealKey = ..., any_epoch: bool = ...,
              calendar: Calendar = ..., fields: None = ...,
              threads: Optional[int] = ...) -> Positions: ...
@overload
def positions(when: Moments = ..., *, ut: Optional[npt.ArrayLike] = ...,
              tt: Optional[npt.ArrayLike] = ..., scale: Optional[str] = ...,
              delta_t: Optional[float] = ..., offset: float = ...,
              obliquity: Optional[float] = ..., minor_only: bool = ..., true_node: bool = ...,
              bodies: Optional[Sequence[BodyKey]] = ..., amend_ceres: bool = ...,
              as_written: bool = ..., sidereal: SiderealKey = ..., any_epoch: bool = ...,
              calendar: Calendar = ..., fields: FieldNames = ...,
              threads: Optional[int] = ...) -> PositionArrays: ...
def iter_positions(moments: Moments, *, chunk: int = ..., scale: Optional[str] = ...,
                   **options: Any) -> Iterator[PositionArrays]: ...
def longitude_speed(body: BodyKey, when: Optional[OneMoment] = ..., *, ut: Optional[float] = ...,
                    tt: Optional[float] = ..., scale: Optional[str] = ...,
                    delta_t: Optional[float] = ..., offset: float = ..., minor_only: bool = ...,
                    amend_ceres: bool = ..., as_written: bool = ..., any_epoch: bool = ...,
                    calendar: Calendar = ...) -> float: ...
def moon(when: Optional[OneMoment] = ..., *, ut: Optional[float] = ..., tt: Optional[float] = ...,
         scale: Optional[str] = ..., delta_t: Optional[float] = ..., offset: float = ...,
         true_node: bool = ..., as_written: bool = ..., any_epoch: bool = ...,
         calendar: Calendar = ...) -> Moon: ...
def find_events(start: OneMoment, end: OneMoment, *, scale: Optional[str] = ...,
                delta_t: Optional[float] = ..., bodies: Optional[Sequence[BodyKey]] = ...,
                offset: float = ..., minor_only: bool = ..., amend_ceres: bool = ...,
                as_written: bool = ..., threads: Optional[int] = ...) -> list[Event]: ...
def sidereal_time(when: Optional[OneMoment] = ..., *, ut: Optional[float] = ...,
                  tt: Optional[float] = ..., scale: Optional[str] = ...,
                  delta_t: Optional[float] = ...) -> SiderealTime: ...
def chart(when: Optional[OneMoment] = ..., *, latitude: float, longitude: float,
          ut: Optional[float] = ..., tt: Optional[float] = ..., scale: Optional[str] = ...,
          delta_t: Optional[float] = ..., system: Union[HouseSystem, str] = ...,
          fallback: Union[HouseSystem, str, None] = ..., offset: float = ...) -> Chart: ...
class DateTime(NamedTuple):
    year: int
    month: int
    day: int
    hour: int
    minute: int
    second: float

def date_time(jd: float) -> DateTime: ...
def julian_day(when: Union[Time, datetime.datetime, datetime.date, str, np.datetime64], *,
               calendar: Calendar = ...) -> float: ...
def utc_datetime(jd_ut: float) -> datetime.datetime: ...

class Time:
    jd_ut: float
    jd_tt: float
    delta_t: float
    scale: str
    def __init__(self, when: OneMoment, *, scale: Optional[str] = ...,
                 delta_t: Optional[float] = ..., calendar: Calendar = ...) -> None: ...
    @classmethod
    def ut(cls, jd: float, *, delta_t: Optional[float] = ...) -> Time: ...
    @classmethod
    def tt(cls, jd: float) -> Time: ...
    @classmethod
    def now(cls) -> Time: ...
    def iso(self) -> str: ...
    @property
    def datetime(self) -> datetime.datetime: ...
    @property
    def extrapolated(self) -> bool: ...
    def to_dict(self) -> dict[str, Any]: ...
def delta_t(decimal_year: float) -> float: ...
def delta_t_at(jd_ut: float) -> float: ...
def mean_obliquity(jd_tt: float) -> float: ...
def true_obliquity(jd_tt: float) -> float: ...
def mean_ayanamsa(ayanamsa: Union[Ayanamsa, str], jd_tt: float) -> float: ...
def true_ayanamsa(ayanamsa: Union[Ayanamsa, str], jd_tt: float) -> float: ...

class AspectDefinition(NamedTuple):
    aspect: Aspect
    name: str
    symbol: str
    angle: float
    orb: float
    luminary_orb: float
    colour: str

class ChartAspect:
    @property
    def first(self) -> ChartPoint: ...
    @property
    def second(self) -> ChartPoint: ...
    @property
    def aspect(self) -> Aspect: ...
    @property
    def separation(self) -> float: ...
    @property
    def orb(self) -> float: ...
    @property
    def applying(self) -> bool: ...

class AspectEvent:
    @property
    def jd_tt(self) -> float: ...
    @property
    def jd_ut(self) -> float: ...
    @property
    def body(self) -> Body: ...
    @property
    def other(self) -> ChartPoint: ...
    @property
    def natal(self) -> bool: ...
    @property
    def aspect(self) -> Aspect: ...
    @property
    def longitude(self) -> float: ...
    @property
    def other_longitude(self) -> float: ...
    @property
    def retrograde(self) -> bool: ...
    @property
    def other_retrograde(self) -> bool: ...
    @property
    def in_fitted_range(self) -> bool: ...

NatalPoints = Union[Positions, Chart, Mapping[Union[ChartPoint, Body, str], float],
                    Sequence[Tuple[Union[ChartPoint, Body, str], float]]]

class PointMotion(NamedTuple):
    point: ChartPoint
    longitude: float
    speed: float

def aspect_definition(aspect: AspectKey) -> AspectDefinition: ...
def body_motions(when: Optional[OneMoment] = ..., *, ut: Optional[float] = ...,
                 tt: Optional[float] = ..., scale: Optional[str] = ...,
                 delta_t: Optional[float] = ..., bodies: Optional[Sequence[BodyKey]] = ...,
                 offset: float = ..., minor_only: bool = ..., amend_ceres: bool = ...,
                 as_written: bool = ...) -> list[PointMotion]: ...
def aspects_among(points: Sequence[Tuple[Union[ChartPoint, Body, str], float, float]], *,
                  aspects: Aspects = ..., orbs: Optional[Mapping[AspectKey, float]] = ...,
                  luminary_orbs: Optional[Mapping[AspectKey, float]] = ...) -> list[ChartAspect]: ...
def chart_aspects(when: Optional[OneMoment] = ..., *, ut: Optional[float] = ...,
                  tt: Optional[float] = ..., scale: Optional[str] = ...,
                  delta_t: Optional[float] = ..., bodies: Optional[Sequence[BodyKey]] = ...,
                  offset: float = ..., minor_only: bool = ..., amend_ceres: bool = ...,
                  as_written: bool = ..., aspects: Aspects = ..., orbs: Optional[Mapping[AspectKey, float]] = ...,
                  luminary_orbs: Optional[Mapping[AspectKey, float]] = ...) -> list[ChartAspect]: ...
def find_aspect_events(start: OneMoment, end: OneMoment, *, scale: Optional[str] = ...,
                       delta_t: Optional[float] = ..., bodies: Optional[Sequence[BodyKey]] = ...,
                       offset: float = ..., minor_only: bool = ..., amend_ceres: bool = ...,
                       as_written: bool = ..., aspects: Aspects = ..., threads: Optional[int] = ...) -> list[AspectEvent]: ...
def find_transits(start: OneMoment, end: OneMoment, natal: NatalPoints, *,
                  scale: Optional[str] = ..., delta_t: Optional[float] = ...,
                  bodies: Optional[Sequence[BodyKey]] = ..., offset: float = ...,
                  minor_only: bool = ..., amend_ceres: bool = ..., as_written: bool = ...,
                  aspects: Aspects = ...,
                  threads: Optional[int] = ...) -> list[AspectEvent]: ...
def find_returns(start: OneMoment, end: OneMoment, body: BodyKey, natal_longitude: float, *,
                 scale: Optional[str] = ..., delta_t: Optional[float] = ..., offset: float = ...,
                 amend_ceres: bool = ..., as_written: bool = ...) -> list[AspectEvent]: ...
