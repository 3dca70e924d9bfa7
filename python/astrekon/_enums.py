"""The package's enums, made at import from the library's own names: Body, Sign, EventKind,
HouseSystem, ChartStatus, Ayanamsa, Aspect and ChartPoint.  Each member's text is its name, and
each pickles by its name as astrekon.Body.Mars and so on."""

import enum as _enum

from . import _astrekon

_PACKAGE = "astrekon"  # where the enums are found again when unpickled


class _Named(_enum.IntEnum):
    """An IntEnum whose text is its member's name (str(Sign.Leo) is "Leo")."""

    def __str__(self):
        return self.name

    __format__ = _enum.Enum.__format__


Body = _Named("Body", [(name, i) for i, name in enumerate(_astrekon.body_names(), 1)],
              module=_PACKAGE)
Body.__doc__ = "A body, numbered by its body index 1..15 as in the C++ API."

Sign = _Named("Sign", [(name, i) for i, name in enumerate(_astrekon.sign_names())],
              module=_PACKAGE)
Sign.__doc__ = "A sign of the zodiac, 0 Aries .. 11 Pisces: the longitude's 30-degree part."

EventKind = _Named("EventKind", [
    ("".join(word.capitalize() for word in name.split()), k)
    for k, name in enumerate(_astrekon.event_kind_names())], module=_PACKAGE)
EventKind.__doc__ = "What happens at an event (EventKind.Ingress, .StationRetrograde, ...)."

_astrekon.set_enums(Body, Sign, EventKind)

_systems, _statuses, _ayanamsas = _astrekon.chart_enums()
HouseSystem = _Named("HouseSystem", _systems, module=_PACKAGE)
HouseSystem.__doc__ = "A house system (HouseSystem.Placidus, ...); names as in house_system_named."
ChartStatus = _Named("ChartStatus", _statuses, module=_PACKAGE)
ChartStatus.__doc__ = "What a chart could be computed: Ok, NoHouses, Pole, InvalidArguments."
Ayanamsa = _Named("Ayanamsa", _ayanamsas, module=_PACKAGE)
Ayanamsa.__doc__ = "The ayanamsa of a sidereal zodiac (Ayanamsa.Lahiri, ...)."
_astrekon.set_chart_enums(HouseSystem, ChartStatus)

Aspect = _Named("Aspect", [(row[0].capitalize(), k)
                           for k, row in enumerate(_astrekon.aspect_definitions())],
                module=_PACKAGE)
Aspect.__doc__ = "An aspect (Aspect.Conjunction, ...); the first five are the major aspects."
ChartPoint = _Named("ChartPoint", [(name.replace(" ", ""), k) for k, name in enumerate(
    _astrekon.chart_point_names(), 1)], module=_PACKAGE)
ChartPoint.__doc__ = ("A point of a chart: a body (numbered as Body), the Ascendant, the "
                      "Midheaven, the Moon's nodes (MeanNode, TrueNode, MeanSouthNode, "
                      "TrueSouthNode), its apogee (Lilith, TrueLilith), the lots (Fortune, "
                      "Spirit).")
_astrekon.set_aspect_enums(Aspect, ChartPoint)
