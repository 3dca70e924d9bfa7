"""Positions of the Sun, the Moon, Mercury to Pluto, Chiron, Ceres, Pallas, Juno and Vesta, with
the same answers as the astrekon tool and the C++ API.

    import datetime, astrekon
    p = astrekon.positions(datetime.datetime(2024, 3, 20, 12))   # a naive datetime is UT
    p["mars"].longitude, p[astrekon.Body.Mars].retrograde, p["Moon"].sign
    for body in p: print(body.name, body.longitude)
    astrekon.positions(ut=2451545.0)           # a Julian day names its time scale
    many = astrekon.positions(tt=numpy.arange(2451545.0, 2451910.0))   # arrays per body
    many["Mars"].longitude                     # a NumPy array, one value per moment

Moments.  A Time (Time(datetime), Time("2024-03-20T12:00Z"), Time.ut(JD), Time.tt(JD)), a
datetime (naive: UT; aware: converted to UT from its zone), a date (0h UT), a NumPy datetime64,
an ISO 8601 text as the tool takes it ("2024-03-20T12:00Z", "1066-10-14 09:00", "-0500-03-01"),
or a Julian day with its time scale: ut=JD, tt=JD, or positions(JD, scale="ut"|"tt").
scale="tt" reads datetimes and texts as TT too.  A datetime's, a date's and a datetime64's fields
are on the proleptic Gregorian calendar, as Python's and NumPy's are, unless calendar="julian"
or calendar="auto" (the tool's reading: Julian before 1582-10-15) says otherwise; texts are read
as the tool reads them.  A moment in UT is turned into TT with ΔT from the library's model
(delta_t_at), or with delta_t= seconds.  Moments outside the years 0..2999 are refused unless
any_epoch=True, which marks them extrapolated.  Many moments: a NumPy array (or an array-like
such as a pandas column) or a sequence of any of these.

Units, as in the C++ API: longitudes, latitudes, right ascensions, declinations, nodes and
offsets in degrees; speeds in degrees a day; the obliquity of positions (given and returned) and
the Sun's geometric longitude in radians, a chart's obliquity and RAMC in degrees and its
sidereal times in hours; distances in AU (each body's, the radius) but the Moon's own
(Moon.distance) in kilometres; ΔT in seconds; Julian days in days.  Every longitude is a
double, the one the tool and the C++ API give.

Values.  Every result is immutable, compares and hashes by value, pickles and copies, and has a
to_dict(); to_dataframe(results) and PositionArrays.to_dataframe() make pandas DataFrames with a
UTC time column.  Events carry time (a UTC datetime) and time_at(zone).  chart() gives a Chart:
its bodies (sign, degree in sign, house, speed, retrograde), angles, cusps, aspects, svg(),
save(), transits() and returns().  Charts from charts: synastry(a, b), composite(a, b),
progressed(natal, when), directed(natal, when), find_progressed_aspects and
find_directed_aspects over a span of life, and sectors(chart), Gauquelin's 36.

Threads.  A call of one moment keeps the interpreter lock (it takes microseconds); calls of
many moments and the searches let other threads run while they compute, so calls may come from
many threads at once.  Errors: a moment or a number that is not finite, outside the calendar's
years -1000000..1000000 or outside its bounds (offset within ±360°, delta_t within ±1 day)
raises ValueError naming the argument; a flag that is not a bool raises TypeError; an unknown
body raises KeyError listing the names.

Places.  astrekon.place("Berlin") is the atlas's place as the tool's --at takes it (name,
country, region, population, latitude, longitude, zone); place.local(1987, 6, 14, 14, 30) is
that wall-clock time there as an aware datetime, which every function takes as a moment.
"""

from . import _astrekon
from ._aspects import (AspectDefinition, PointMotion, aspect_definition, aspects_among,
                       body_motions, chart_aspects)
from ._chart_object import Chart, ChartBody, Place, chart
from ._charts import (houses, lunar_points, mean_ayanamsa, midpoint, part_of_fortune,
                      part_of_spirit, progressed_jd, sidereal_time, solar_arc, true_ayanamsa)
from ._enums import Aspect, Ayanamsa, Body, ChartPoint, ChartStatus, EventKind, HouseSystem, Sign
from ._events import find_aspect_events, find_events, find_returns, find_transits
from ._moments import (DateTime, Time, date_time, delta_t, delta_t_at, julian_day,
                       mean_obliquity, true_obliquity, utc_datetime)
from ._values import _install_values, to_dataframe
from ._places import AtlasPlace, place, places
from ._positions import (FIELDS, PositionArrays, iter_positions, longitude_speed, moon,
                         positions)
from ._techniques import (Composite, CompositePoint, MovedPoint, PointHouse, Sectors, Synastry,
                          TimeKeyChart, composite, directed, find_directed_aspects,
                          find_progressed_aspects, progressed, sectors, synastry)

__all__ = [
    "aspect_definition", "aspects_among", "body_motions", "chart", "chart_aspects", "date_time",
    "delta_t", "delta_t_at", "find_aspect_events", "find_events", "find_returns",
    "find_transits", "iter_positions", "julian_day", "longitude_speed", "mean_ayanamsa",
    "place", "places", "AtlasPlace",
    "mean_obliquity", "moon", "positions", "sidereal_time", "true_ayanamsa", "true_obliquity",
    "utc_datetime", "houses", "lunar_points", "part_of_fortune", "part_of_spirit", "midpoint",
    "progressed_jd", "solar_arc", "Angles", "Aspect", "AspectDefinition", "AspectEvent", "Ayanamsa",
    "Body", "BodyPosition", "Chart", "ChartBody", "HouseChart", "Place", "ChartAspect",
    "ChartPoint", "ChartStatus", "DateTime", "Event", "EventKind",
    "HousePosition", "HouseSystem", "Moon", "Nutation", "PointMotion", "PositionArrays",
    "Positions", "SiderealTime", "Sign", "Time", "FIELDS", "to_dataframe", "__version__",
    "synastry", "composite", "progressed", "directed", "find_progressed_aspects",
    "find_directed_aspects", "sectors", "Synastry", "PointHouse", "Composite", "CompositePoint",
    "TimeKeyChart", "MovedPoint", "Sectors",
]

__version__ = _astrekon.version()
_install_values()

# The result types, made by the extension module.
Angles = _astrekon.Angles
AspectEvent = _astrekon.AspectEvent
BodyPosition = _astrekon.BodyPosition
HouseChart = _astrekon.HouseChart
ChartAspect = _astrekon.ChartAspect
Event = _astrekon.Event
HousePosition = _astrekon.HousePosition
Moon = _astrekon.Moon
Nutation = _astrekon.Nutation
Positions = _astrekon.Positions
SiderealTime = _astrekon.SiderealTime
