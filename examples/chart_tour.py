"""A chart, a year of transits to it, a century of daily positions as a pandas DataFrame, and
charts made in a pool of processes: the tour of docs/python.md, run whole.

    PYTHONPATH=build/dev/python /usr/bin/python3 examples/chart_tour.py [folder]

Writes the chart's wheel as chart.svg in the folder (the current one by default)."""
import concurrent.futures
import sys
from pathlib import Path

import astrekon


def sun_sign(day: str) -> str:
    """The Sun's sign at noon UT of a day: one task of the process pool."""
    return astrekon.chart(f"{day}T12:00").bodies[0].sign.name


def main() -> None:
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(".")

    # A chart: a moment and a place (a name from the atlas, or latitude and longitude).
    berlin = astrekon.place("Berlin")
    natal = astrekon.chart(berlin.local(1987, 6, 14, 14, 30), berlin, houses="placidus")
    for body in natal.bodies:
        house = f"house {body.house}" if body.house is not None else "no house"
        print(f"{body.name:8} {body.sign.name:12} {body.degree_in_sign:6.2f}  {house:8}"
              f"{body.speed:+9.4f} deg/day{'  R' if body.retrograde else ''}")
    if natal.angles is not None:
        print(f"Ascendant {natal.angles.ascendant:.2f}, Midheaven {natal.angles.midheaven:.2f}")
    for aspect in natal.aspects[:5]:
        print(f"{aspect.first.name} {aspect.aspect.name} {aspect.second.name}, "
              f"orb {aspect.orb:.2f}")
    natal.save(folder / "chart.svg")

    # A year of transits to it, at the place's local time.
    for event in natal.transits("2024-01-01", "2025-01-01", bodies=["Jupiter", "Saturn"]):
        print(f"{natal.local(event):%Y-%m-%d %H:%M %Z}  {event.body.name} "
              f"{event.aspect.name} natal {event.other.name}")
    solar = natal.returns("Sun", "2024-01-01", "2025-01-01")
    print("solar return", natal.local(solar[0]).isoformat(timespec="minutes"))

    # A century of daily positions, one body's fields, as a DataFrame with a UTC time column.
    days = astrekon.positions(ut=[2415020.5 + k for k in range(36525)], bodies=["Mars"],
                              fields=["jd_ut", "longitude", "retrograde"])
    try:
        frame = days.to_dataframe()
        print(frame.groupby(frame["time"].dt.year)["mars_retrograde"].sum().head())
    except ImportError:
        print("pandas is not installed (python3-pandas): no DataFrame")

    # Charts in a pool of processes: the results are values, pickled back and forth.
    with concurrent.futures.ProcessPoolExecutor(max_workers=2) as pool:
        signs = list(pool.map(sun_sign, ["2024-01-01", "2024-04-01", "2024-07-01"]))
    print("Sun signs", signs)


if __name__ == "__main__":
    main()
