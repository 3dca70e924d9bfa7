"""A host program in Python: the positions of every body at 2000-01-01 12h TT through the
Python package (pip install ., or PYTHONPATH=build/dev/python); it prints the same table as
example.c and example.cpp (as they do, it asks for the as-written ephemeris, the C functions'
tables; by default the package uses the refitted one)."""
import astrekon

p = astrekon.positions(tt=2451545.0, as_written=True)
for body in p:
    declination = body.declination if body.declination is not None else float("nan")
    print("%-8s %10.5f deg  declination %7.2f deg%s"
          % (body.name, body.longitude, declination, "  retrograde" if body.retrograde else ""))
moon = p.moon
assert moon is not None  # every body was asked for, the Moon among them
print("Moon distance %.1f km, mean node %.5f deg" % (moon.distance, moon.node))
