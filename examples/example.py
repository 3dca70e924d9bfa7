"""A host program in Python: the positions of every body at 2000-01-01 12h TT through the
Python package (pip install ., or PYTHONPATH=build/dev/python); it prints the same table as
example.c and example.cpp."""
import astrekon

p = astrekon.positions(tt=2451545.0)
for body in p:
    print("%-8s %10.5f deg  declination %7.2f deg%s"
          % (body.name, body.longitude, body.declination, "  retrograde" if body.retrograde else ""))
print("Moon distance %.1f km, mean node %.5f deg" % (p.moon.distance, p.moon.node))
