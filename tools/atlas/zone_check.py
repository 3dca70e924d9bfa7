#!/usr/bin/env python3
"""Measures the atlas's zones against the zone each place's country implies where it has only
one: the countries with a single line in the zone database's zone.tab.

    tools/atlas/zone_check.py [PLACES] [ZONE_TAB]   (data/places.tsv, /usr/share/zoneinfo/zone.tab)

Prints how many places of those countries have the country's zone by name, how many a zone of
the same compiled rules (a link, as Europe/Vaduz to Europe/Zurich), and the most populous of
the others.
"""
import collections
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def main():
    places = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "data" / "places.tsv")
    tab = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else "/usr/share/zoneinfo/zone.tab")
    zones_of = collections.defaultdict(list)
    for line in tab.read_text().splitlines():
        if line and not line.startswith("#"):
            country, _, zone = line.split("\t")[:3]
            zones_of[country].append(zone)
    single = {c: z[0] for c, z in zones_of.items() if len(z) == 1}
    folder = tab.parent

    def rules(zone):
        path = folder / zone
        return path.read_bytes() if path.is_file() else None

    same_name = same_rules = 0
    others = []
    zone = None
    for line in places.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            continue
        if line.startswith("@"):
            zone = line[1:]
            continue
        name, country, region, population = line.split("\t")[:4]
        if country not in single:
            continue
        if zone == single[country]:
            same_name += 1
        elif rules(zone) is not None and rules(zone) == rules(single[country]):
            same_rules += 1
        else:
            others.append((int(population), name, country, zone, single[country]))
    total = same_name + same_rules + len(others)
    print(f"{total} places in {len(single)} countries of one zone: {same_name} with its zone by "
          f"name, {same_rules} with a zone of the same rules, {len(others)} with another "
          f"({100.0 * len(others) / total:.2f} %)")
    by_zone = collections.Counter((c, z) for _, _, c, z, _ in others)
    print("  by country and zone: " + ", ".join(f"{c} {z} {n}" for (c, z), n in by_zone.most_common(8)))
    others.sort(reverse=True)
    for population, name, country, zone, implied in others[:5]:
        print(f"  {name}, {country} ({population}): {zone}, the country's {implied}")


if __name__ == "__main__":
    main()
